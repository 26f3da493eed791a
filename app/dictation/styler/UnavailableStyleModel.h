#pragma once

#include "app/dictation/styler/OnDeviceStyleModel.h"

namespace orv {

// A model that cannot run and says why. Its calls fail at once with a cancellation.
class UnavailableStyleModel final : public OnDeviceStyleModel {
public:
  explicit UnavailableStyleModel(std::string reason) : reason_(std::move(reason)) {}

  const std::string& reason() const { return reason_; }

  void unavailableReason(Availability done) override;
  void prewarm(const std::string&) override {}
  void respond(const std::string& instructions, const std::string& prompt,
               long maximumResponseTokens, Cancellable cancelled,
               Answer<std::string> done) override;
  void generate(const std::string& instructions, const std::string& prompt,
                OnDeviceStyler::OutputShape shape, long maximumResponseTokens,
                Cancellable cancelled, Answer<OnDeviceStyler::StructuredAnswer> done) override;

private:
  std::string reason_;
};

} // namespace orv
