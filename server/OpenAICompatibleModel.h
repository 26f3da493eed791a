#pragma once

#include "server/LanguageModel.h"

#include <optional>
#include <string>

namespace orv {

// A local OpenAI-compatible chat-completions server (llama.cpp server, Ollama). Only plain
// HTTP on a loopback address is accepted: the text never leaves the machine.
class OpenAICompatibleModel final : public LanguageModel {
public:
  struct Endpoint {
    std::string host;
    int port = 80;
    std::string path; // of the chat-completions call
  };
  // The endpoint of a base URL such as "http://127.0.0.1:8080" or "http://localhost:11434/v1";
  // nothing for any other scheme or a host that is not loopback.
  static std::optional<Endpoint> endpointFor(const std::string& baseUrl);

  // The largest answer read; a longer one counts as a failure.
  static constexpr size_t maxAnswerBytes = 4 * 1024 * 1024;

  // Throws std::invalid_argument when the URL is not acceptable. `timeoutSeconds` bounds one
  // whole call, from connecting to the answer's last byte.
  OpenAICompatibleModel(const std::string& baseUrl, std::string model, int timeoutSeconds = 60);

  std::optional<std::string> complete(const std::string& instructions, const std::string& input,
                                      bool wantJson) override;

private:
  Endpoint endpoint_;
  std::string model_;
  int timeoutSeconds_;
};

} // namespace orv
