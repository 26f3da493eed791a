#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace orv::testing {

// What a harness's child process writes, read from its pipe as a test waits for it; the
// harnesses' child handles build on it.
class ChildOutput {
public:
  // Reads until `text` is in the output from offset `from` on; false after `limit` or at the
  // end of the output.
  bool readUntil(const std::string& text, std::chrono::milliseconds limit, size_t from = 0);
  // How many times `text` stands in what was read, from offset `from` on (overlaps counted).
  size_t count(const std::string& text, size_t from = 0) const;
  // How many times the application logged a line holding `line`, from offset `from` on: its log
  // writes a repeated line once with the count of its further copies ("... (×N)"), which stands
  // for N.
  size_t logged(const std::string& line, size_t from = 0) const;

  std::string output; // everything read so far

protected:
  // Reads what comes before `end`; false at the end of the output or when nothing came.
  bool readSome(std::chrono::steady_clock::time_point end);
  // Closes the pipe's reading end if it is open.
  void closePipe();

  int out_ = -1;
};

} // namespace orv::testing
