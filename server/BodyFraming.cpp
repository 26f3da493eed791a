#include "server/BodyFraming.h"

#include <charconv>
#include <httplib.h>
#include <strings.h>

namespace orv {
namespace {

BodyFraming invalid() {
  return {BodyFraming::Kind::invalid, 0};
}

} // namespace

BodyFraming BodyFraming::of(const httplib::Request& request) {
  size_t codings = request.get_header_value_count("Transfer-Encoding");
  size_t lengths = request.get_header_value_count("Content-Length");
  if (codings > 0) {
    if (codings > 1 || lengths > 0 ||
        strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") != 0)
      return invalid();
    return {Kind::chunked, 0};
  }
  if (lengths == 0)
    return {Kind::none, 0};
  std::string text = request.get_header_value("Content-Length");
  for (size_t i = 1; i < lengths; ++i)
    if (request.get_header_value("Content-Length", i) != text)
      return invalid();
  size_t length = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return invalid();
  return {Kind::length, length};
}

} // namespace orv
