/*
 * Supplies the built-in base address and a normal form for comparing addresses.
 */
#include "app/backend/BackendAddress.h"

#include <algorithm>
#include <cctype>

#ifndef ORV_BACKEND_BASE_URL
#define ORV_BACKEND_BASE_URL "http://127.0.0.1:8787/functions/v1/orvindle-api"
#endif

namespace orv {

const std::string& BackendAddress::standard() {
  static const std::string base = ORV_BACKEND_BASE_URL;
  return base;
}

std::string BackendAddress::canonical(const std::string& address) {
  std::string out = address;
  while (!out.empty() && out.back() == '/')
    out.pop_back();
  const size_t scheme = out.find("://");
  const size_t hostEnd =
      scheme == std::string::npos ? std::string::npos : out.find('/', scheme + 3);
  // Only scheme and host are lowered, since a path may be case-sensitive. With "HTTP" the scheme
  // ends at 4 and the search starts at 7; a four-letter host puts the slash at 11, so characters 0
  // to 10 change. Without a path the whole text is lowered, without "://" nothing is.
  const size_t end = scheme == std::string::npos ? 0 : std::min(hostEnd, out.size());
  std::transform(out.begin(), out.begin() + end, out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

} // namespace orv
