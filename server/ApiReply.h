#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace orv {

// One reply: a status and a JSON body, or no body at all (the bare 401 that tells the
// application its token is dead).
struct ApiReply {
  int status = 200;
  std::string body;

  static ApiReply json(int status, const nlohmann::json& value) { return {status, value.dump()}; }
  static ApiReply error(int status, const std::string& text) {
    return json(status, nlohmann::json{{"error", text}});
  }
  static ApiReply unauthorized() { return {401, std::string()}; }
};

} // namespace orv
