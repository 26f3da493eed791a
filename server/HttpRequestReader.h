#pragma once

#include "server/BodyFraming.h"
#include "server/HttpLimits.h"
#include "server/HttpRequestHead.h"

#include <string>

namespace orv {

// Reads one request at a time out of the bytes a connection has received, strictly: every
// line ends in CRLF, a header name is followed by its colon at once, lines, heads, chunk-size
// lines and bodies stay within their caps. Whatever breaks a rule fails the request with the
// status to answer, after which the connection cannot be trusted and must be closed.
class HttpRequestReader {
public:
  enum class Progress { more, head, complete, failed };
  struct Failure {
    int status = 400;
    const char* text = "Bad request";
  };

  HttpRequestReader(const HttpLimits& limits, size_t maxBodyBytes)
      : limits_(limits), maxBodyBytes_(maxBodyBytes) {}

  // Takes a whole head out of `in`: `head` once it is in, `more` until then.
  Progress readHead(std::string& in);
  // After `head`: the body that follows is framed so, and holds at most `limit` bytes (0: the
  // server's limit; a smaller one for routes that take only small bodies).
  void startBody(BodyFraming framing, size_t limit = 0);
  // Takes body bytes out of `in`, leaving what follows the body: `complete` once it is whole.
  Progress readBody(std::string& in);
  // Ready for the next request on the connection.
  void reset();

  HttpRequestHead& head() { return head_; }
  std::string& body() { return body_; }
  const Failure& failure() const { return failure_; }
  // True once any byte of this request has arrived.
  bool started() const { return started_; }

private:
  enum class Chunk { sizeLine, data, dataEnd, trailer };

  Progress fail(int status, const char* text);
  Progress parseHead(const std::string& in, size_t end);
  Progress readChunked(std::string& in);
  Progress take(std::string& in, size_t count);

  const HttpLimits& limits_;
  size_t maxBodyBytes_;
  size_t bodyLimit_ = maxBodyBytes_; // this request's
  HttpRequestHead head_;
  std::string body_;
  Failure failure_;
  bool started_ = false;
  size_t scanned_ = 0;   // bytes of the head searched for line ends
  size_t lineStart_ = 0; // where the current head line begins
  BodyFraming framing_;
  Chunk chunk_ = Chunk::sizeLine;
  size_t remaining_ = 0; // of the body (length) or the chunk (chunked)
  size_t wireBytes_ = 0; // body bytes read, framing included
  size_t trailerBytes_ = 0;
};

} // namespace orv
