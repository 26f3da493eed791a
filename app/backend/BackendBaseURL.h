#pragma once

#include "app/backend/BackendURLRefusal.h"

#include <optional>
#include <string>

namespace orv {

// The base address the backend client sends to: the environment variable ORVINDLE_BACKEND_URL
// when it holds a permitted address (https, or plain http to a loopback host), else the
// address built in.
class BackendBaseURL {
public:
  static constexpr const char* environmentVariable = "ORVINDLE_BACKEND_URL";

  struct Choice {
    std::string baseURL;
    bool fromEnvironment = false;
    std::optional<BackendURLRefusal> refusal; // a value was given and not taken
  };
  // What a value of the variable selects; absent or empty: the built-in address. Trailing
  // slashes are dropped, since request paths start with one.
  static Choice choose(const char* value);

  // Chosen once per process from the environment; the first call logs an override or its
  // refusal.
  static const std::string& current();
};

} // namespace orv
