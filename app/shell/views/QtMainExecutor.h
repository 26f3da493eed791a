#pragma once

#include "base/Executor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class QObject;

namespace orv {

// Runs main-queue work on the Qt event loop of the thread that owns `context` (the GUI thread).
// Safe to post from any thread. The executor keeps every task until its turn comes: Qt's queued
// events and timers carry only a ticket, so Qt's own teardown (which frees pending timers while
// the QApplication is already going) never frees what a task holds (a fading panel's window).
class QtMainExecutor final : public Executor {
public:
  explicit QtMainExecutor(QObject* context);
  // Drops what is still pending (see dropPending); on the GUI thread.
  ~QtMainExecutor() override;
  void post(Task task) override;
  Cancellable postAfter(Duration delay, Task task) override;

  // For the application's end, on the GUI thread, while the QApplication is still whole: every
  // task posted and not run yet is dropped, never to run, and what it holds is freed now,
  // including what freeing it posts again. Work posted afterwards is taken as usual.
  void dropPending();
  // Tasks posted and neither run nor dropped yet.
  size_t pendingCount() const;

private:
  // The tasks waiting for their turn, by ticket; shared with the tickets' events and timers,
  // which find the task gone once it was dropped or the executor has gone.
  struct Pending {
    std::mutex mutex;
    uint64_t next = 0;
    std::map<uint64_t, Task> tasks;
  };
  static uint64_t keep(Pending& pending, Task task);
  static void runTicket(const std::weak_ptr<Pending>& pending, uint64_t ticket);

  QObject* context_;
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

} // namespace orv
