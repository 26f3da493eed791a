#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// One reply: a status and a JSON body, or no body at all (the bare 401 that tells the
// application its token is dead); the few pages the server shows to a browser are HTML.
struct ApiReply {
  ApiReply() = default;
  ApiReply(int status, std::string body, const char* contentType = "application/json")
      : status(status), body(std::move(body)), contentType(contentType) {}

  int status = 200;
  std::string body;
  const char* contentType = "application/json";             // a literal: no allocation per reply
  std::vector<std::pair<std::string, std::string>> headers; // further header lines

  static ApiReply json(int status, const nlohmann::json& value) { return {status, value.dump()}; }
  static ApiReply error(int status, const std::string& text) {
    return json(status, nlohmann::json{{"error", text}});
  }
  static ApiReply unauthorized() { return {401, std::string()}; }
};

} // namespace orv
