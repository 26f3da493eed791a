#include "platform/ipc/IpcFrame.h"
#include "base/MemoryHandBack.h"
#include "base/StrictJson.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace orv {

namespace {

// False on the end of the stream or an error.
bool readExactly(int fd, char* out, size_t count) {
  while (count > 0) {
    ssize_t n = ::recv(fd, out, count, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    out += n;
    count -= size_t(n);
  }
  return true;
}

bool writeExactly(int fd, const char* data, size_t count) {
  while (count > 0) {
    ssize_t n = ::send(fd, data, count, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    count -= size_t(n);
  }
  return true;
}

} // namespace

IpcFrame::Read IpcFrame::read(int fd) {
  unsigned char header[4];
  if (!readExactly(fd, reinterpret_cast<char*>(header), sizeof header))
    return {Status::closed, {}};
  size_t length = size_t(header[0]) << 24 | size_t(header[1]) << 16 | size_t(header[2]) << 8 |
                  size_t(header[3]);
  if (length > maxBytes)
    return {Status::tooLarge, {}};
  // The body grows as its bytes arrive: an announced length costs nothing until it is sent.
  std::string body;
  constexpr size_t step = 64 * 1024;
  while (body.size() < length) {
    size_t have = body.size();
    body.resize(have + std::min(step, length - have));
    if (!readExactly(fd, body.data() + have, body.size() - have))
      return {Status::closed, {}};
  }
  // A big text goes back to the system soon after, parsed or not (its tree's lease does the
  // same for the tree).
  if (body.size() >= JsonParseBudget::trimAfterCost)
    MemoryHandBack::soon();
  auto lease = budget().reserve(jsonTreeCost(body), budgetWait);
  if (auto* refusal = std::get_if<JsonParseBudget::Refusal>(&lease))
    return {*refusal == JsonParseBudget::Refusal::tooCostly ? Status::tooLarge : Status::busy, {}};
  auto parsed = parseJsonOrDiscarded(body);
  if (parsed.is_discarded())
    return {Status::malformed, {}};
  return {Status::frame, std::move(parsed), std::move(std::get<JsonParseBudget::Lease>(lease))};
}

JsonParseBudget& IpcFrame::budget() {
  static JsonParseBudget shared(maxTreeBytes, totalTreeBytes);
  return shared;
}

bool IpcFrame::write(int fd, const nlohmann::json& body) {
  std::string text;
  try {
    text = body.dump();
  } catch (const nlohmann::json::exception&) {
    return false; // text that is not UTF-8
  }
  if (text.size() > maxBytes)
    return false;
  const size_t length = text.size();
  std::string frame{char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
  frame += text;
  return writeExactly(fd, frame.data(), frame.size());
}

} // namespace orv
