#include "app/shell/views/QuitSignalWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orv {
namespace {

int signalPipe[2] = {-1, -1};
constexpr int quitSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int) {
  const char byte = 1;
  // Async-signal-safe; a full socket already carries a pending quit.
  [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

QuitSignalWatcher::QuitSignalWatcher(std::function<void()> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
    return;
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { drain(); });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : quitSignals)
    ::sigaction(sig, &action, nullptr);
}

QuitSignalWatcher::~QuitSignalWatcher() {
  for (int sig : quitSignals)
    ::signal(sig, SIG_DFL);
  notifier_.reset();
  for (int& fd : signalPipe) {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
}

void QuitSignalWatcher::drain() {
  char buffer[16];
  while (::read(signalPipe[1], buffer, sizeof buffer) > 0) {
  }
  if (quit_)
    return quit_();
  // Every event loop ends, a modal alert's too: quit() asks the windows first and is dropped
  // while one of them stays open, and the session's end does not wait.
  QCoreApplication::exit(0);
}

} // namespace orv
