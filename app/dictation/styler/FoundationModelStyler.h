#pragma once

#include "app/dictation/styler/OnDeviceStyleModel.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

class LocalModelClient;

// The style model over the local language model server. The server keeps no sessions, so a
// session here is bookkeeping: prewarming sends one request that only reads the instructions
// (the server keeps that prefix cached) and leaves a warm session for them, which the next call
// with the same instructions takes; every call empties the warm slot. Calls sample greedily
// within their token limit; structured answers are guided by a JSON schema that the prompt
// also carries.
class FoundationModelStyler final : public OnDeviceStyleModel {
public:
  explicit FoundationModelStyler(std::shared_ptr<LocalModelClient> client);

  void unavailableReason(Availability done) override;
  void prewarm(const std::string& instructions) override;
  void respond(const std::string& instructions, const std::string& prompt,
               long maximumResponseTokens, Cancellable cancelled,
               Answer<std::string> done) override;
  void generate(const std::string& instructions, const std::string& prompt,
                OnDeviceStyler::OutputShape shape, long maximumResponseTokens,
                Cancellable cancelled, Answer<OnDeviceStyler::StructuredAnswer> done) override;

  // The instructions of the warm session, if one is waiting.
  std::optional<std::string> warmInstructions() const;
  // How many sessions were made so far (prewarms and calls without a matching warm session).
  std::uint64_t sessionsMade() const;

private:
  void takeSession(const std::string& instructions);

  std::shared_ptr<LocalModelClient> client_;
  mutable std::mutex lock_;
  std::optional<std::string> warm_;
  std::uint64_t sessionsMade_ = 0;
};

} // namespace orv
