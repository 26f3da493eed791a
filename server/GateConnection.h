#pragma once

#include "server/HttpExchange.h"
#include "server/HttpRequestReader.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

struct ssl_st;

namespace orv {

// One client connection held by the connection gate: its socket (and TLS session), its
// address, where its current request stands, and the bytes on their way in and out.
struct GateConnection {
  enum class State {
    handshake, // TLS not yet agreed
    agreeing,  // a worker takes the TLS handshake's next step
    head,      // waiting for a request's head (idle between requests too)
    admitting, // a worker judges the head
    body,      // reading an admitted request's body
    running,   // a worker runs the whole request
    writing,   // the reply goes out
    closing,   // the last reply went out; what the client still sends is dropped
  };
  using Time = std::chrono::steady_clock::time_point;

  GateConnection(const HttpLimits& limits, size_t maxBodyBytes) : reader(limits, maxBodyBytes) {}

  // True while the connection waits for its client without a complete request.
  bool sending() const { return outSent < out.size() || outBodySent < outBody.size(); }
  bool waiting() const {
    return state == State::handshake || state == State::head || state == State::body;
  }

  uint64_t id = 0;
  int fd = -1;
  ssl_st* tls = nullptr;
  std::string address;
  // The user of a client on this machine (a loopback address), when the kernel names it.
  std::optional<uid_t> localUser;
  State state = State::head;
  bool dead = false;
  // Set by the worker that holds it as its reply starts out: all that is left of the job is
  // sending and handing back, and the client may already be reading the end of the reply.
  std::atomic<bool> replying{false};
  std::string in;  // received, not yet taken by the reader
  std::string out; // a reply's head (or "100 Continue"), sent before `outBody`
  size_t outSent = 0;
  std::string outBody; // the reply's body, taken over from the endpoint as it is
  size_t outBodySent = 0;
  HttpRequestReader reader;
  std::unique_ptr<HttpExchange> exchange;
  bool headOnly = false; // the reply to a HEAD request goes without its body
  bool closeAfterReply = false;
  bool tlsWantsWrite = false; // a TLS read waits for the socket to take bytes
  bool tlsWantsRead = false;  // a TLS write waits for bytes from the client
  uint32_t watched = 0;
  size_t requests = 0;
  size_t charged = 0;   // bytes counted against the gate's buffer limit
  size_t discarded = 0; // read and dropped while closing
  Time since;           // when it began waiting for its current request
  Time headDeadline, requestDeadline, replyDeadline, closeDeadline;
};

} // namespace orv
