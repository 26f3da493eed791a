#pragma once

#include <exception>
#include <string>

namespace orv {

// A failure to open, read or write an audio file, with the layer's own text.
struct AudioFileError : std::exception {
  std::string message;

  explicit AudioFileError(std::string m) : message(std::move(m)) {}
  const std::string& description() const { return message; }
  const char* what() const noexcept override { return message.c_str(); }
};

} // namespace orv
