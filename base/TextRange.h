#pragma once

#include <cstddef>

namespace orv {

// A half-open range of UTF-8 byte offsets into one text.
struct TextRange {
  std::size_t begin = 0;
  std::size_t end = 0;

  std::size_t length() const { return end - begin; }
  bool empty() const { return begin == end; }
  bool operator==(const TextRange&) const = default;
};

} // namespace orv
