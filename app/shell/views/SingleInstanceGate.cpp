#include "app/shell/views/SingleInstanceGate.h"

#include "base/Log.h"
#include "base/Paths.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr char showRequest[] = "show\n";
constexpr char shownAnswer[] = "shown\n";

// The peer runs as this user: the socket's folder is private, and this makes sure of it.
bool peerIsThisUser(QLocalSocket& socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  const int fd = int(socket.socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::getuid();
}

std::unique_ptr<SingleInstanceGate>& processGateStorage() {
  static std::unique_ptr<SingleInstanceGate> gate;
  return gate;
}

} // namespace

SingleInstanceGate::SingleInstanceGate(std::filesystem::path socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstanceGate::~SingleInstanceGate() {
  if (server_)
    server_->close(); // removes the socket file
}

std::filesystem::path SingleInstanceGate::defaultSocketPath() {
  // One per display: private desktops that share a runtime folder each run their own.
  std::string name = "orvindle-instance";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  if (const char* display = wayland && *wayland ? wayland : x) {
    name += "-";
    for (const char* c = display; *c; ++c)
      name += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' ? *c : '_';
  }
  return Paths::runtimeDir() / name;
}

SingleInstanceGate::Claim SingleInstanceGate::claim() {
  // Two starts at the same moment: the lock lets one of them listen and the other find it.
  QLockFile lock(QString::fromStdString(socketPath_.string() + ".lock"));
  lock.setStaleLockTime(10000);
  const bool locked = lock.tryLock(answerWaitMs + 2000);
  if (askRunningInstance())
    return Claim::handedOff;
  if (!locked)
    Log::line("App", "The instance lock could not be taken: starting without it");
  const QString name = QString::fromStdString(socketPath_.string());
  QLocalServer::removeServer(name); // what a process that ended without closing it left
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    Log::line("App",
              "Other starts cannot find this instance: " + server_->errorString().toStdString());
    server_.reset();
    return Claim::alone;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] { accept(); });
  return Claim::claimed;
}

bool SingleInstanceGate::askRunningInstance() {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath_.string()));
  if (!socket.waitForConnected(answerWaitMs))
    return false; // nothing listens: this process is the first
  socket.write(showRequest);
  socket.waitForBytesWritten(answerWaitMs);
  QByteArray answer;
  while (!answer.contains('\n') && socket.waitForReadyRead(answerWaitMs))
    answer += socket.readAll();
  if (answer != shownAnswer)
    Log::line("App", "The running instance did not answer: it keeps its place");
  return true;
}

void SingleInstanceGate::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(*socket)) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { serve(socket); });
    if (socket->bytesAvailable() > 0)
      serve(socket);
  }
}

void SingleInstanceGate::serve(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > 64)
      socket->abort();
    return;
  }
  const QByteArray line = socket->readLine(64);
  if (line == showRequest) {
    Log::line("App", "Started again: showing the window");
    if (onShowRequested)
      onShowRequested();
    socket->write(shownAnswer);
    socket->flush();
  } else if (line.startsWith("key ")) {
    answerKeyChord(socket, line);
  }
  socket->disconnectFromServer();
}

void SingleInstanceGate::answerKeyChord(QLocalSocket* socket, const QByteArray& line) {
  const auto request = KeyChordRequest::fromLine(std::string_view(line.constData(), line.size()));
  if (!request)
    return; // not a request: the connection just ends
  const std::string_view answer = onKeyChord ? onKeyChord(*request) : KeyChordRequest::offAnswer;
  socket->write(answer.data(), qint64(answer.size()));
  socket->flush();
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
