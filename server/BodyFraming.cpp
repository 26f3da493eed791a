/*
 * Decides from the headers alone how a request's body is delimited, refusing ambiguous
 * combinations before any body byte is read.
 */
#include "server/BodyFraming.h"

#include "server/HttpRequestHead.h"

#include <charconv>
#include <strings.h>

namespace orv {
namespace {

BodyFraming invalid() {
  return {BodyFraming::Kind::invalid, 0};
}

} // namespace

BodyFraming BodyFraming::of(const HttpRequestHead& head) {
  size_t codings = head.count("Transfer-Encoding");
  size_t lengths = head.count("Content-Length");
  if (codings > 0) {
    if (codings > 1 || lengths > 0 || head.minorVersion == 0 ||
        strcasecmp(head.header("Transfer-Encoding")->c_str(), "chunked") != 0)
      return invalid();
    return {Kind::chunked, 0};
  }
  if (lengths == 0)
    return {Kind::none, 0};
  const std::string& text = *head.header("Content-Length");
  // Repeated lengths must agree as text: "5" and "5" pass, while "5" and "05" do not.
  for (const auto& [key, value] : head.headers)
    if (strcasecmp(key.c_str(), "Content-Length") == 0 && value != text)
      return invalid();
  size_t length = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
  // from_chars takes digits only, so "+5", " 5" and "5x" are invalid, and so is a number too big
  // for size_t, which sets `ec`.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return invalid();
  return {Kind::length, length};
}

} // namespace orv
