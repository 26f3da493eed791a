/*
 * Looks headers up by name in any letter case; setting one replaces the first match's value,
 * keeping its place and spelling, or else appends a new header.
 */
#include "platform/http/HttpRequest.h"

#include <strings.h>

namespace orv {

void HttpRequest::setHeader(const std::string& name, const std::string& value) {
  for (auto& [key, current] : headers) {
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) {
      current = value;
      return;
    }
  }
  headers.emplace_back(name, value);
}

const std::string* HttpRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0)
      return &value;
  return nullptr;
}

} // namespace orv
