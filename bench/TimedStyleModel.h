#pragma once

#include "app/dictation/styler/FoundationModelStyler.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orv::bench {

using Steady = std::chrono::steady_clock;

// A model that counts the time its caller waits for the model and its availability, so that a
// benchmark can take it out of the caller's own time.
class TimedModel final : public OnDeviceStyleModel {
public:
  explicit TimedModel(std::shared_ptr<OnDeviceStyleModel> inner) : inner_(std::move(inner)) {}
  void unavailableReason(Availability done) override {
    const auto start = Steady::now();
    inner_->unavailableReason([this, start, done](std::optional<std::string> reason) {
      waited += Steady::now() - start;
      done(reason);
    });
  }
  void prewarm(const std::string& instructions) override { inner_->prewarm(instructions); }
  void respond(const std::string& i, const std::string& p, long limit, Cancellable c,
               Answer<std::string> done) override {
    const auto start = Steady::now();
    inner_->respond(i, p, limit, c, [this, start, done](Outcome<std::string> o) {
      waited += Steady::now() - start;
      done(o);
    });
  }
  void generate(const std::string& i, const std::string& p, OnDeviceStyler::OutputShape shape,
                long limit, Cancellable c, Answer<OnDeviceStyler::StructuredAnswer> done) override {
    inner_->generate(i, p, shape, limit, c, done);
  }
  Steady::duration waited{};

private:
  std::shared_ptr<OnDeviceStyleModel> inner_;
};

} // namespace orv::bench
