#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace orv {

// One chat-completion request to an OpenAI-compatible server.
struct ChatRequest {
  // A JSON schema the answer must follow (guided generation).
  struct Schema {
    std::string name;
    nlohmann::ordered_json schema;
  };

  std::string model;
  std::string instructions;          // the system message
  std::optional<std::string> prompt; // the user message; none: only the instructions are read
  long maximumTokens = 1;
  std::optional<Schema> schema;

  // The JSON body: greedy sampling, the answer's limit, and the schema as "response_format";
  // the prompt prefix is kept in the server's cache for the next call. Keys keep their order (a
  // schema's property order is the order the model fills them in). Nothing when a text is not
  // UTF-8.
  std::optional<std::string> body() const;
};

} // namespace orv
