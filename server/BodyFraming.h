#pragma once

#include <cstddef>

namespace orv {

struct HttpRequestHead;

// How a request says its body is delimited. A request with neither "Content-Length" nor
// "Transfer-Encoding" has no body. Framings that could be read two ways (a length beside
// chunks, lengths that disagree, a coding other than plain "chunked", a length that is not a
// number, chunks on HTTP/1.0) are invalid: the connection cannot be trusted past them.
struct BodyFraming {
  enum class Kind { none, length, chunked, invalid };
  Kind kind = Kind::none;
  size_t length = 0; // for `length`

  // True when bytes of a body follow the headers (or may, for an invalid framing).
  bool carriesBody() const { return kind != Kind::none && !(kind == Kind::length && length == 0); }

  static BodyFraming of(const HttpRequestHead& head);
};

} // namespace orv
