#include "app/shell/views/SingleInstanceGate.h"

#include "base/Log.h"
#include "base/Paths.h"
#include "platform/hotkeys/KeyChordCommand.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv {

namespace {

using PeerClock = std::chrono::steady_clock;

constexpr char showRequest[] = "show\n";
constexpr char shownAnswer[] = "shown\n";

// The peer runs as this user: the socket's folder is private, and this makes sure of it.
bool peerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::getuid();
}

std::unique_ptr<SingleInstanceGate>& processGateStorage() {
  static std::unique_ptr<SingleInstanceGate> gate;
  return gate;
}

int millisecondsSince(PeerClock::time_point since) {
  return int(
      std::chrono::duration_cast<std::chrono::milliseconds>(PeerClock::now() - since).count());
}

} // namespace

struct SingleInstanceGate::Peer {
  int fd = -1;
  QSocketNotifier* notifier = nullptr;
  std::string buffered;
  PeerClock::time_point since;
};

SingleInstanceGate::SingleInstanceGate(std::filesystem::path socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstanceGate::~SingleInstanceGate() {
  while (!peers_.empty())
    drop(peers_.back()->fd);
  listening_.reset();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0)
    ::close(lockFd_);
}

std::filesystem::path SingleInstanceGate::defaultSocketPath() {
  return KeyChordCommand::instanceSocket();
}

SingleInstanceGate::Claim SingleInstanceGate::claim() {
  // The running instance holds the lock for its whole life, so a start that finds it held never
  // becomes a second instance, even when the socket has gone or is flooded. The system lets go
  // of the lock of a process that ended, however it ended.
  const std::string lockPath = socketPath_.string() + ".lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0)
    Log::line("App", "The instance lock could not be opened: starting without it");
  const auto deadline = PeerClock::now() + std::chrono::milliseconds(answerWaitMs + 2000);
  for (;;) {
    const Asked asked = askRunningInstance(answerWaitMs);
    if (asked == Asked::answered)
      return Claim::handedOff;
    if (asked == Asked::silent) {
      Log::line("App", "The running instance did not answer: it keeps its place");
      return Claim::handedOff;
    }
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
      break;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      Log::line("App", "The instance lock could not be taken: starting without it");
      break;
    }
    if (PeerClock::now() >= deadline) {
      Log::line("App", "Orvindle already runs and did not answer: this start ends");
      return Claim::handedOff;
    }
    QThread::msleep(50);
  }
  if (!listen())
    return Claim::alone;
  return Claim::claimed;
}

SingleInstanceGate::Asked SingleInstanceGate::askRunningInstance(int waitMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath_.string()));
  if (!socket.waitForConnected(waitMs))
    return Asked::nobody; // nothing listens: this process may be the first
  socket.write(showRequest);
  socket.waitForBytesWritten(waitMs);
  QByteArray answer;
  while (!answer.contains('\n') && socket.waitForReadyRead(waitMs))
    answer += socket.readAll();
  answer += socket.readAll();
  if (answer == shownAnswer)
    return Asked::answered;
  // Let go before it was heard (the running one was making room): asked again.
  return socket.state() == QLocalSocket::UnconnectedState ? Asked::nobody : Asked::silent;
}

bool SingleInstanceGate::listen() {
  const std::string path = socketPath_.string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    Log::line("App", "Other starts cannot find this instance: the socket's path is too long");
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  ::unlink(path.c_str()); // what a process that ended without closing it left
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
      ::chmod(path.c_str(), 0600) || ::listen(listenFd_, 128)) {
    Log::line("App",
              std::string("Other starts cannot find this instance: ") + std::strerror(errno));
    if (listenFd_ >= 0)
      ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  listening_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
  connect(listening_.get(), &QSocketNotifier::activated, this, [this] { acceptPending(); });
  silenceTimer_ = std::make_unique<QTimer>();
  silenceTimer_->setInterval(silentPeerMs / 4);
  connect(silenceTimer_.get(), &QTimer::timeout, this, [this] { dropSilentPeers(); });
  resumeTimer_ = std::make_unique<QTimer>();
  resumeTimer_->setSingleShot(true);
  resumeTimer_->setInterval(100);
  connect(resumeTimer_.get(), &QTimer::timeout, this, [this] {
    listening_->setEnabled(true);
    acceptPending();
  });
  return true;
}

void SingleInstanceGate::acceptPending() {
  // A few at a time: a flood of connections never keeps the main thread from its other work.
  for (int taken = 0; taken < 64; ++taken) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED)
        continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        break;
      // Out of descriptors (or memory): the socket keeps listening and the connection waits in
      // its queue until a silent peer is let go or the process has descriptors again.
      if (!outOfDescriptors_)
        Log::line("App", std::string("The instance socket cannot take a connection (") +
                             std::strerror(errno) + "): it keeps listening");
      outOfDescriptors_ = true;
      if (makeRoom(true))
        continue;
      listening_->setEnabled(false);
      resumeTimer_->start();
      return;
    }
    if (outOfDescriptors_) {
      Log::line("App", "The instance socket takes connections again");
      outOfDescriptors_ = false;
    }
    if (!peerIsThisUser(fd)) {
      ::close(fd);
      continue;
    }
    auto peer = std::make_unique<Peer>();
    peer->fd = fd;
    peer->since = PeerClock::now();
    peer->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(peer->notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
    peers_.push_back(std::move(peer));
    readFrom(fd); // a real peer's line is usually there already
    if (peers_.size() > maxWaitingPeers && !makeRoom(false))
      drop(fd); // everyone waiting is young: the newcomer, silent so far, goes
    if (!peers_.empty() && !silenceTimer_->isActive())
      silenceTimer_->start();
  }
}

// Lets the oldest silent peer go; a peer younger than the grace is kept unless `evenYoung`.
bool SingleInstanceGate::makeRoom(bool evenYoung) {
  std::vector<int> fds;
  for (const auto& p : peers_)
    fds.push_back(p->fd);
  const size_t before = peers_.size();
  for (int fd : fds)
    readFrom(fd); // whatever was written by now is heard first
  if (peers_.size() < before)
    return true;
  auto oldest = std::min_element(peers_.begin(), peers_.end(),
                                 [](const auto& a, const auto& b) { return a->since < b->since; });
  if (oldest == peers_.end() || (!evenYoung && millisecondsSince((*oldest)->since) < peerGraceMs))
    return false;
  drop((*oldest)->fd);
  return true;
}

void SingleInstanceGate::readFrom(int fd) {
  auto it = std::find_if(peers_.begin(), peers_.end(), [fd](const auto& p) { return p->fd == fd; });
  if (it == peers_.end())
    return;
  Peer& peer = **it;
  char buffer[maxLineBytes];
  const ssize_t n = ::recv(fd, buffer, maxLineBytes - peer.buffered.size(), 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
    return;
  if (n <= 0) {
    drop(fd);
    return;
  }
  peer.buffered.append(buffer, size_t(n));
  const size_t newline = peer.buffered.find('\n');
  if (newline == std::string::npos) {
    if (peer.buffered.size() >= maxLineBytes)
      drop(fd);
    return;
  }
  const std::string line = peer.buffered.substr(0, newline + 1);
  if (auto reply = answer(line))
    ::send(fd, reply->data(), reply->size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  drop(fd);
}

std::optional<std::string> SingleInstanceGate::answer(const std::string& line) {
  // One line, one answer; further messages of the protocol are answered here as well.
  if (line == showRequest) {
    Log::line("App", "Started again: showing the window");
    if (onShowRequested)
      onShowRequested();
    return std::string(shownAnswer);
  }
  if (auto request = KeyChordRequest::fromLine(line))
    return std::string(onKeyChord ? onKeyChord(*request) : KeyChordRequest::offAnswer);
  return std::nullopt;
}

void SingleInstanceGate::drop(int fd) {
  auto it = std::find_if(peers_.begin(), peers_.end(), [fd](const auto& p) { return p->fd == fd; });
  if (it == peers_.end())
    return;
  (*it)->notifier->setEnabled(false);
  (*it)->notifier->deleteLater();
  ::close(fd);
  peers_.erase(it);
  if (peers_.empty() && silenceTimer_)
    silenceTimer_->stop();
}

void SingleInstanceGate::dropSilentPeers() {
  std::vector<int> silent;
  for (const auto& p : peers_)
    if (millisecondsSince(p->since) >= silentPeerMs)
      silent.push_back(p->fd);
  for (int fd : silent)
    drop(fd);
}

bool SingleInstanceGate::handOffToRunningInstance(const std::vector<std::string>& arguments) {
  for (const char* probe : {"--trace-log", "--tab-probe", "--ui-snapshot"})
    if (std::find(arguments.begin(), arguments.end(), probe) != arguments.end())
      return false;
  auto gate = std::make_unique<SingleInstanceGate>(defaultSocketPath());
  const Claim claim = gate->claim();
  if (claim == Claim::handedOff) {
    Log::line("App", "Orvindle already runs in this session: its window is shown");
    return true;
  }
  if (claim == Claim::claimed)
    processGateStorage() = std::move(gate);
  return false;
}

SingleInstanceGate* SingleInstanceGate::processGate() {
  return processGateStorage().get();
}

} // namespace orv
