/*
 * Looks up request headers by a linear, case-blind scan in order of arrival; repeated headers stay
 * separate entries, so header() sees the first while count() and hasToken() go through them all.
 */
#include "server/HttpRequestHead.h"

#include <strings.h>

namespace orv {

const std::string* HttpRequestHead::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0)
      return &value;
  return nullptr;
}

size_t HttpRequestHead::count(const std::string& name) const {
  size_t n = 0;
  for (const auto& [key, value] : headers)
    n += strcasecmp(key.c_str(), name.c_str()) == 0 ? 1 : 0;
  return n;
}

bool HttpRequestHead::hasToken(const std::string& name, const std::string& token) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) != 0)
      continue;
    size_t start = 0;
    // For "a, b" the items are "a" and " b", trimmed before the comparison. A trailing comma
    // leaves `start` equal to the size, which substr() accepts; the empty item is skipped.
    while (start <= value.size()) {
      size_t comma = value.find(',', start);
      std::string item = value.substr(start, comma == std::string::npos ? comma : comma - start);
      size_t first = item.find_first_not_of(" \t"), last = item.find_last_not_of(" \t");
      if (first != std::string::npos &&
          strcasecmp(item.substr(first, last - first + 1).c_str(), token.c_str()) == 0)
        return true;
      if (comma == std::string::npos)
        break;
      start = comma + 1;
    }
  }
  return false;
}

} // namespace orv
