#pragma once

#include "app/dictation/enhancement/OnDeviceTidyModel.h"

namespace orv {

// A model that always declines, with its reason.
class UnavailableTidyModel final : public OnDeviceTidyModel {
public:
  explicit UnavailableTidyModel(std::string reason) : reason(std::move(reason)) {}
  void unavailableReason(Availability done) override { done(reason); }
  // Never called by the pass (the reason is always present); fails as cancelled.
  void tidy(const std::string& text, const std::vector<std::string>& terms, bool wantsTitle,
            Cancellable cancelled,
            std::function<void(Outcome<TidyProvider::Output>)> done) override;

  std::string reason;
};

} // namespace orv
