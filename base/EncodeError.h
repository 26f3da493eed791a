#pragma once

#include <exception>
#include <string>

namespace orv {

// Why a record could not be written as JSON (a double that is not finite).
struct EncodeError : std::exception {
  std::string path;        // keys from the top down to the failing value, joined with "."
  std::string explanation; // the encoder's account; never the value itself

  EncodeError(std::string path, std::string explanation);
  std::string description() const;
  const char* what() const noexcept override { return what_.c_str(); }

private:
  std::string what_;
};

} // namespace orv
