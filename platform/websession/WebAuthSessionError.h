#pragma once

#include <exception>
#include <string>

namespace orv {

// Why a browser sign-in session ended without a callback.
struct WebAuthSessionError : std::exception {
  enum class Code {
    canceledLogin = 1,      // cancelled by the application, or the time limit passed
    failedToStart = 2,      // no redirect could be claimed or no browser opened
    callbackListenerFailed, // the loopback listener stopped working
  };

  Code code = Code::canceledLogin;

  WebAuthSessionError() = default;
  explicit WebAuthSessionError(Code code) : code(code) {}

  std::string description() const;
  const char* what() const noexcept override;
};

} // namespace orv
