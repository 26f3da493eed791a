#pragma once

#include <variant>

namespace orv {

// One element of tokenized SVG path data: a command letter (one character; ASCII in practice,
// any letter is kept as its first code point) or a number.
struct PathToken {
  std::variant<char32_t, double> value;

  static PathToken command(char32_t letter) { return {letter}; }
  static PathToken number(double n) { return {n}; }
  bool isCommand() const { return std::holds_alternative<char32_t>(value); }
  bool isNumber() const { return std::holds_alternative<double>(value); }
  char32_t letter() const { return std::get<char32_t>(value); }
  double numberValue() const { return std::get<double>(value); }
  bool operator==(const PathToken&) const = default;
};

} // namespace orv
