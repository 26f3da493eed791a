/*
 * Parses requests step by step from a buffer the caller keeps filling, so a request may arrive
 * split at any byte. readHead() remembers how far it has searched and erases the head only once
 * its blank line is in, passing the lines to parseHead(). The caller then sets the framing with
 * startBody(), repeats readBody() until it completes, and calls reset() before the next request.
 * Since the head positions are offsets into `in`, the caller may append to it between calls but
 * not remove bytes from its front.
 */
#include "server/HttpRequestReader.h"

#include "base/HexDigit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace orv {
namespace {

// Takes an unsigned char because isalnum() is undefined for negative values other than EOF, which
// a plain char above 0x7f could become.
bool isTokenChar(unsigned char c) {
  // strchr also finds the terminating NUL, so NUL is ruled out first.
  return std::isalnum(c) || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool isToken(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return isTokenChar(c); });
}

// Field values and targets: no control characters (a tab is allowed in values).
bool isCleanText(std::string_view s, bool tabAllowed) {
  return std::none_of(s.begin(), s.end(), [&](char ch) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and be refused
    // as control characters; as it is, they pass.
    auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && !(tabAllowed && c == '\t')) || c == 0x7f;
  });
}

} // namespace

// Keeps the pointer, not a copy, so `text` must outlive the failure; the callers here pass
// literals.
HttpRequestReader::Progress HttpRequestReader::fail(int status, const char* text) {
  failure_ = {status, text};
  return Progress::failed;
}

void HttpRequestReader::reset() {
  head_ = {};
  body_.clear();
  // clear() alone would keep the capacity of a large body for as long as the connection stays
  // open.
  body_.shrink_to_fit();
  failure_ = {};
  started_ = false;
  scanned_ = lineStart_ = 0;
  framing_ = {};
  chunk_ = Chunk::sizeLine;
  remaining_ = wireBytes_ = trailerBytes_ = 0;
}

HttpRequestReader::Progress HttpRequestReader::readHead(std::string& in) {
  // Stays set once a byte has been seen, even if a stray blank line is then erased and `in` is
  // empty again.
  started_ = started_ || !in.empty();
  for (;;) {
    size_t lf = in.find('\n', scanned_);
    if (lf == std::string::npos) {
      // An unfinished line is measured too, so a client that never sends a line end cannot make
      // the buffer grow past the caps.
      if (in.size() - lineStart_ > limits_.maxLineBytes)
        return lineStart_ == 0 ? fail(414, "Request line is too long")
                               : fail(431, "Request headers are too large");
      if (in.size() > limits_.maxHeadBytes)
        return fail(431, "Request headers are too large");
      // The next call searches only the new bytes instead of the whole head again.
      scanned_ = in.size();
      return Progress::more;
    }
    // An LF right at the line's start has no CR of its own; testing that first also keeps `lf - 1`
    // from wrapping when `lf` is 0.
    if (lf == lineStart_ || in[lf - 1] != '\r')
      return fail(400, "Bad request"); // a line ended by a bare LF
    // For "GET / HTTP/1.1" with its CRLF, the LF is at 15, so the length is 14 and the next line
    // starts at 16.
    size_t length = lf - 1 - lineStart_;
    if (length > limits_.maxLineBytes)
      return lineStart_ == 0 ? fail(414, "Request line is too long")
                             : fail(431, "Request headers are too large");
    if (lf + 1 > limits_.maxHeadBytes)
      return fail(431, "Request headers are too large");
    if (length == 0 && lineStart_ == 0) { // a stray blank line between requests
      in.erase(0, lf + 1);
      scanned_ = 0;
      continue;
    }
    if (length == 0) {
      Progress parsed = parseHead(in, lineStart_);
      in.erase(0, lf + 1);
      scanned_ = lineStart_ = 0;
      return parsed;
    }
    lineStart_ = scanned_ = lf + 1;
  }
}

// `end`: where the blank line that ends the head begins; every line before it ends in CRLF.
HttpRequestReader::Progress HttpRequestReader::parseHead(const std::string& in, size_t end) {
  std::string_view all(in.data(), end);
  size_t lineEnd = all.find("\r\n");
  std::string_view requestLine = all.substr(0, lineEnd);
  size_t space1 = requestLine.find(' ');
  // The version takes everything after the second space, so a further space makes it match neither
  // known version. Two spaces after the method leave an empty target, which is refused as well.
  size_t space2 = space1 == std::string_view::npos ? space1 : requestLine.find(' ', space1 + 1);
  if (space2 == std::string_view::npos)
    return fail(400, "Bad request");
  std::string_view method = requestLine.substr(0, space1);
  std::string_view target = requestLine.substr(space1 + 1, space2 - space1 - 1);
  std::string_view version = requestLine.substr(space2 + 1);
  if (!isToken(method) || target.empty() || target.front() != '/' || !isCleanText(target, false) ||
      target.find(' ') != std::string_view::npos)
    return fail(400, "Bad request");
  if (version == "HTTP/1.1")
    head_.minorVersion = 1;
  else if (version == "HTTP/1.0")
    head_.minorVersion = 0;
  else
    return fail(400, "Bad request");
  head_.method = method;
  head_.target = target;

  // Each line before `end` has its CRLF, so both searches succeed and `start` lands exactly on
  // `end` after the last header.
  for (size_t start = lineEnd + 2; start < end;) {
    size_t next = all.find("\r\n", start);
    std::string_view line = all.substr(start, next - start);
    start = next + 2;
    size_t colon = line.find(':');
    // The name must be followed by its colon at once: "Host : x" and folded lines are refused.
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
      return fail(400, "Bad request");
    std::string_view value = line.substr(colon + 1);
    size_t first = value.find_first_not_of(" \t");
    size_t last = value.find_last_not_of(" \t");
    value = first == std::string_view::npos ? std::string_view()
                                            : value.substr(first, last - first + 1);
    if (!isCleanText(value, true))
      return fail(400, "Bad request");
    head_.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  // HTTP/1.1 needs exactly one Host header; HTTP/1.0 may leave it out, but two are refused for
  // either.
  size_t hosts = head_.count("Host");
  if (hosts > 1 || (head_.minorVersion == 1 && hosts == 0))
    return fail(400, "Bad request");
  return Progress::head;
}

void HttpRequestReader::startBody(BodyFraming framing, size_t limit) {
  framing_ = framing;
  // A route's limit can only lower the server's: a larger value is cut down to `maxBodyBytes_`.
  bodyLimit_ = limit ? std::min(limit, maxBodyBytes_) : maxBodyBytes_;
  // The body grows as its bytes arrive, never by what the client announces.
  remaining_ = framing.kind == BodyFraming::Kind::length ? framing.length : 0;
}

// `count` must not exceed `in.size()` or `remaining_`; callers pass the smaller of the two.
// Success is reported as `more`, and the caller decides whether the body is whole.
HttpRequestReader::Progress HttpRequestReader::take(std::string& in, size_t count) {
  // Compares with the room left rather than adding sizes, which could overflow. With a limit of 10
  // and 8 bytes held, 3 more are refused before anything is appended.
  if (count > bodyLimit_ - std::min(bodyLimit_, body_.size()))
    return fail(413, "Request body is too large");
  body_.append(in, 0, count);
  in.erase(0, count);
  remaining_ -= count;
  wireBytes_ += count;
  return Progress::more;
}

HttpRequestReader::Progress HttpRequestReader::readBody(std::string& in) {
  if (framing_.kind == BodyFraming::Kind::chunked)
    return readChunked(in);
  if (framing_.kind == BodyFraming::Kind::length) {
    if (take(in, std::min(remaining_, in.size())) == Progress::failed)
      return Progress::failed;
    if (remaining_ > 0)
      return Progress::more;
  }
  // Reached for a length body once nothing remains, a length of 0 included, and for framing that
  // is neither length nor chunked, where `in` is left untouched.
  return Progress::complete;
}

// Moves through size line, data, and the CRLF after the data, then back to the next size line; a
// size of 0 leads to the trailer lines instead. `chunk_` and `remaining_` hold the place between
// calls.
HttpRequestReader::Progress HttpRequestReader::readChunked(std::string& in) {
  // Room for a whole body sent in small chunks, and none for endless framing.
  const size_t maxWire = bodyLimit_ * 2 + 64 * 1024;
  for (;;) {
    if (wireBytes_ > maxWire)
      return fail(413, "Request body is too large");
    if (chunk_ == Chunk::data) {
      if (in.empty())
        return Progress::more;
      if (take(in, std::min(remaining_, in.size())) == Progress::failed)
        return Progress::failed;
      if (remaining_ == 0)
        chunk_ = Chunk::dataEnd;
      continue;
    }
    if (chunk_ == Chunk::dataEnd) {
      if (in.size() < 2)
        return in.empty() || in[0] == '\r' ? Progress::more : fail(400, "Bad request");
      if (in.compare(0, 2, "\r\n") != 0)
        return fail(400, "Bad request");
      in.erase(0, 2);
      wireBytes_ += 2;
      chunk_ = Chunk::sizeLine;
      continue;
    }
    const size_t cap = chunk_ == Chunk::sizeLine ? limits_.maxChunkLineBytes : limits_.maxLineBytes;
    size_t lf = in.find('\n');
    if (lf == std::string::npos)
      return in.size() > cap ? fail(400, "Bad request") : Progress::more;
    if (lf == 0 || in[lf - 1] != '\r' || lf - 1 > cap)
      return fail(400, "Bad request");
    std::string_view line(in.data(), lf - 1);
    if (chunk_ == Chunk::trailer) {
      // Trailer bytes have their own count against the head's cap. The lines are checked and then
      // dropped, not added to the headers.
      trailerBytes_ += lf + 1;
      if (trailerBytes_ > limits_.maxHeadBytes)
        return fail(431, "Request headers are too large");
      bool last = line.empty();
      if (!last && (line.find(':') == std::string_view::npos || !isCleanText(line, true)))
        return fail(400, "Bad request");
      in.erase(0, lf + 1);
      if (last)
        return Progress::complete;
      continue;
    }
    size_t size = 0, digits = 0;
    for (; digits < line.size() && hexDigitValue(line[digits]) >= 0; ++digits) {
      size = size * 16 + size_t(hexDigitValue(line[digits]));
      // Checked after each digit, so a long run of digits is refused as soon as its value passes
      // the limit. "1a" goes from 1 to 1 * 16 + 10 = 26.
      if (size > bodyLimit_)
        return fail(413, "Request body is too large");
    }
    std::string_view rest = line.substr(digits);
    size_t extension = rest.find_first_not_of(" \t");
    // At least one digit is needed, and only blanks or an extension opened by ";" may follow:
    // "1a;x=1" passes, "1a x" does not.
    if (digits == 0 || (extension != std::string_view::npos && rest[extension] != ';') ||
        !isCleanText(rest, true))
      return fail(400, "Bad request");
    in.erase(0, lf + 1);
    wireBytes_ += lf + 1;
    remaining_ = size;
    // After "0" and its CRLF, the body ends only with the trailer's blank line, so an immediate
    // second CRLF completes it.
    chunk_ = size == 0 ? Chunk::trailer : Chunk::data;
  }
}

} // namespace orv
