#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct ssl_st;

namespace orv {

// One client connection held by the connection gate: its socket (and TLS session), its address,
// and the bytes read that no request has used yet.
struct GateConnection {
  enum class State { reading, ready, serving };

  uint64_t id = 0;
  int fd = -1;
  ssl_st* tls = nullptr;
  bool handshakeDone = true;
  std::string address;
  std::string buffered;
  State state = State::reading;
  std::chrono::steady_clock::time_point deadline;
  std::chrono::steady_clock::time_point since; // when it last began waiting for a head
  size_t requests = 0;
};

} // namespace orv
