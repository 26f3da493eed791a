/*
 * Carries one key request from a short-lived process to the running instance over a Unix socket,
 * and turns the outcome into an exit status. The run parses the words, then connects, checks the
 * peer's user, sends one line and waits for a short answer. Stamping is separate: the caller
 * obtains a start time and passes it in, so that requests are ordered by when their processes
 * started. All times are nanoseconds on the monotonic clock.
 */
#include "platform/hotkeys/KeyChordCommand.h"

#include "base/Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv {
namespace {

// Owns the descriptor, so each early return in the hand-over closes it. It is negative when no
// socket could be made, which the user of it must check.
class SocketFd {
public:
  SocketFd() : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~SocketFd() {
    if (fd >= 0)
      ::close(fd);
  }
  SocketFd(const SocketFd&) = delete;
  SocketFd& operator=(const SocketFd&) = delete;
  int fd;
};

// The listening instance runs as this user; a socket of anyone else's is not ours to use.
bool peerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::getuid();
}

bool sendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    // A send may take only part of the text, hence the offset. MSG_NOSIGNAL turns a closed peer
    // into an error return; otherwise SIGPIPE would end the process before it could report
    // anything.
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    sent += size_t(n);
  }
  return true;
}

std::optional<std::string> readAnswer(int fd, int waitMs) {
  std::string answer;
  // The deadline is fixed once, so an answer that trickles in byte by byte can't extend the wait.
  const int64_t end = KeyChordCommand::monotonicNow() + int64_t(waitMs) * 1000000;
  while (answer.find('\n') == std::string::npos && answer.size() < 64) {
    const int64_t left = (end - KeyChordCommand::monotonicNow()) / 1000000;
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
      return std::nullopt;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    // When the peer closes early, what came so far is returned and the caller's comparison decides
    // about it; only running out of time or a failed poll gives nothing.
    if (n <= 0)
      break;
    answer.append(buffer, size_t(n));
  }
  return answer;
}

} // namespace

int64_t KeyChordCommand::monotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::optional<int64_t> KeyChordCommand::processStartedNs() {
  // Field 22 of /proc/self/stat, after the command name in parentheses (which may hold any
  // character): clock ticks since boot, on CLOCK_BOOTTIME.
  const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0)
    return std::nullopt;
  buffer[n] = '\0';
  // The last parenthesis is searched for because the command name may itself contain one.
  const char* at = std::strrchr(buffer, ')');
  if (!at)
    return std::nullopt;
  // Starts at the end of field 2; each of the 20 steps moves to the space before the next field,
  // ending at the one before field 22.
  for (int field = 2; field < 22 && at; ++field)
    at = std::strchr(at + 1, ' ');
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (!at || ticksPerSecond <= 0)
    return std::nullopt;
  char* end = nullptr;
  const unsigned long long ticks = std::strtoull(at + 1, &end, 10);
  if (end == at + 1)
    return std::nullopt;
  timespec boot{};
  ::clock_gettime(CLOCK_BOOTTIME, &boot);
  const int64_t bootNow = int64_t(boot.tv_sec) * 1000000000 + boot.tv_nsec;
  // With 100 ticks per second a tick is 10,000,000 ns, so 12345 ticks are 123.45 s after boot.
  const int64_t startedBoot = int64_t(ticks) * (1000000000 / ticksPerSecond);
  // The boot clock also counts time spent suspended, so its readings can't be compared with
  // monotonic ones. Only the process's age is taken from it and subtracted from the monotonic
  // time.
  return monotonicNow() - (bootNow - startedBoot);
}

int64_t KeyChordCommand::stampOf(const std::vector<std::string>& arguments, int64_t nowNs) {
  const std::optional<int64_t> started = processStartedNs();
  if (!started)
    return nowNs;
  if (arguments.size() >= 3 && arguments[2] == "hands-free")
    return std::min(*started, nowNs);
  // The start is known to the kernel's tick only: within it, the time the process got here
  // tells two commands apart.
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  const int64_t tick = ticksPerSecond > 0 ? 1000000000 / ticksPerSecond : 0;
  // With a start at 5.000 s and a 10 ms tick, arriving at 5.004 s gives 5.004 s, while a slow load
  // arriving at 5.300 s gives 5.010 s.
  return std::min(*started + tick, nowNs);
}

bool KeyChordCommand::isCommand(const std::vector<std::string>& arguments) {
  return arguments.size() >= 2 && arguments[1] == "--key";
}

std::optional<KeyChordCommandError> KeyChordCommand::handOver(const KeyChordRequest& request,
                                                              const std::filesystem::path& socket,
                                                              int answerWait) {
  SocketFd s;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // A path as long as the field is refused too, since the copy below includes the terminating
  // zero.
  if (s.fd < 0 || path.size() >= sizeof address.sun_path)
    return KeyChordCommandError::notRunning;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int connected;
  do
    connected = ::connect(s.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  while (connected != 0 && errno == EINTR);
  if (connected != 0)
    return errno == EAGAIN ? KeyChordCommandError::noAnswer : KeyChordCommandError::notRunning;
  // Checked before anything is sent, so another user's process never receives the request.
  if (!peerIsThisUser(s.fd))
    return KeyChordCommandError::notRunning;
  if (!sendAll(s.fd, request.line()))
    return KeyChordCommandError::noAnswer;
  const auto answer = readAnswer(s.fd, answerWait);
  if (!answer)
    return KeyChordCommandError::noAnswer;
  // Answers are compared whole, so one cut short matches none of these and ends as noAnswer.
  if (*answer == KeyChordRequest::handedAnswer)
    return std::nullopt;
  if (*answer == KeyChordRequest::x11Answer)
    return KeyChordCommandError::x11Keys;
  if (*answer == KeyChordRequest::offAnswer)
    return KeyChordCommandError::keysOff;
  return KeyChordCommandError::noAnswer; // an instance too old to know the request
}

std::filesystem::path KeyChordCommand::instanceSocket() {
  // One per display: private desktops that share a runtime folder each run their own.
  std::string name = "orvindle-instance";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  // An empty WAYLAND_DISPLAY counts as unset. With neither variable set, the name stays without a
  // suffix.
  if (const char* display = wayland && *wayland ? wayland : x) {
    name += "-";
    // A slash is replaced too, which keeps the name a single path component: ":0" gives
    // "orvindle-instance-_0".
    for (const char* c = display; *c; ++c)
      name += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' ? *c : '_';
  }
  return Paths::runtimeDir() / name;
}

int KeyChordCommand::run(const std::vector<std::string>& arguments,
                         const std::filesystem::path& socket, int64_t startedNs,
                         std::ostream& err) {
  // Skips the program and "--key"; the minimum keeps the iterator in range when there are fewer
  // than two arguments.
  const std::vector<std::string> words(arguments.begin() + std::min<size_t>(2, arguments.size()),
                                       arguments.end());
  const auto request = KeyChordRequest::fromArguments(words, startedNs);
  // This value stands when the words don't parse, and then no connection is tried.
  std::optional<KeyChordCommandError> error = KeyChordCommandError::badArguments;
  if (request)
    error = handOver(*request, socket);
  if (!error)
    return 0;
  // Said by the name it was run under: the binding's own program, or the application's.
  const bool ownProgram =
      !arguments.empty() && std::filesystem::path(arguments[0]).filename() == "orvindle-key";
  err << (ownProgram ? "orvindle-key: " : "orvindle: ") << keyChordCommandErrorText(*error) << "\n";
  // Status 2 tells wrong usage apart from a request that could not be handed over, which is 1.
  return *error == KeyChordCommandError::badArguments ? 2 : 1;
}

} // namespace orv
