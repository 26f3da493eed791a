#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace orv {

// Turns SIGINT, SIGTERM and SIGHUP into an orderly quit of the event loop, so the application's
// termination hook runs (hot-key grabs released, meeting detection stopped) on every way out
// short of SIGKILL. One per process; the signal handler only writes a byte to a socket.
class QuitSignalWatcher final : public QObject {
  Q_OBJECT
public:
  // `quit` runs on the main thread for each signal; by default every event loop ends at once.
  explicit QuitSignalWatcher(std::function<void()> quit = {}, QObject* parent = nullptr);
  ~QuitSignalWatcher() override;

private:
  void drain();

  std::function<void()> quit_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orv
