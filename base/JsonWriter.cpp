/*
 * Joins paths with a dot: "a" and "b" give "a.b".
 */
#include "base/JsonWriter.h"

namespace orv {

std::string JsonWriter::pathTo(std::string_view key) const {
  std::string p = path_;
  if (!p.empty())
    p += '.';
  p += key;
  return p;
}

} // namespace orv
