#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace orv {

// Why the system-audio source could not start: a sound-server step that failed with the
// server's error code, or a stream format we cannot read.
struct TapError : std::exception {
  enum class Code { coreAudio, badFormat };
  Code code = Code::coreAudio;
  std::string step;   // coreAudio: what could not be done ("start the system audio stream")
  int32_t status = 0; // coreAudio: the server's error code (−1 when it gave none)

  static TapError coreAudio(std::string step, int32_t status) {
    TapError e;
    e.step = std::move(step);
    e.status = status;
    e.text_ = "Could not " + e.step + " (" + std::to_string(status) + ").";
    return e;
  }
  static TapError badFormat() {
    TapError e;
    e.code = Code::badFormat;
    e.text_ = "The system audio tap reported a format AVAudio cannot read.";
    return e;
  }

  const std::string& description() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }
  bool operator==(const TapError& other) const {
    return code == other.code && step == other.step && status == other.status;
  }

private:
  std::string text_;
};

} // namespace orv
