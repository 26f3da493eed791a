#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One chat-completion request to an OpenAI-compatible server.
struct ChatRequest {
  // A JSON schema the answer must follow (guided generation).
  struct Schema {
    std::string name;
    nlohmann::ordered_json schema;
  };

  // An earlier message of the conversation, resent whole (the server keeps no sessions).
  struct Turn {
    std::string role; // "user" or "assistant"
    std::string content;
  };
  std::string model;
  std::string instructions;              // the system message
  std::optional<std::string> prompt;     // the user message; none: only the instructions are read
  std::optional<long> maximumTokens = 1; // none: the server's own limit
  std::optional<Schema> schema;
  std::vector<Turn> history; // between the instructions and the prompt

  // The JSON body: greedy sampling, the answer's limit when set, and the schema as
  // "response_format";
  // the prompt prefix is kept in the server's cache for the next call. Keys keep their order (a
  // schema's property order is the order the model fills them in). Nothing when a text is not
  // UTF-8.
  std::optional<std::string> body() const;
};

} // namespace orv
