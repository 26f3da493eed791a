/*
 * Judges a recipient address by simple byte tests, without parsing the full mail address grammar.
 */
#include "server/MailAddress.h"

#include <algorithm>
#include <cstring>

namespace orv {

bool MailAddress::hasNonAscii(const std::string& address) {
  return std::any_of(address.begin(), address.end(), [](unsigned char c) { return c >= 0x80; });
}

bool MailAddress::isPlain(const std::string& e) {
  if (e.empty() || e.size() > 254 || hasNonAscii(e))
    return false;
  auto at = e.find('@');
  if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos)
    return false;
  std::string domain = e.substr(at + 1);
  auto dot = domain.find('.');
  if (dot == std::string::npos || dot == 0 || domain.back() == '.')
    return false;
  return std::none_of(e.begin(), e.end(), [](unsigned char c) {
    return c <= ' ' || c == 0x7f || std::strchr("<>\",;()[]\\", c) != nullptr;
  });
}

} // namespace orv
