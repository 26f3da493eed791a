#pragma once

// Shared by the Evolution Data Server stores of this folder only: it brings in GLib.
#include <glib.h>
#include <libedataserver/libedataserver.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace orv {

// For the clients' connect calls: open at once, offline where a remote store is not reached
// yet (changes go up when it is), rather than wait for it past the caller's bound.
constexpr guint32 noWaitForOnline = static_cast<guint32>(-1);

// A cancellable that cancels itself once the bound passes, so that a blocking EDS call made on
// the main thread returns in time.
class EdsDeadline {
public:
  explicit EdsDeadline(std::chrono::milliseconds bound);
  ~EdsDeadline();
  EdsDeadline(const EdsDeadline&) = delete;
  EdsDeadline& operator=(const EdsDeadline&) = delete;

  GCancellable* cancellable() const { return cancellable_; }

private:
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread timer_;
};

// The error's message (the error is freed), or `otherwise` when there is none.
std::string edsErrorText(GError* error, const std::string& otherwise);

// The default calendar (E_SOURCE_EXTENSION_CALENDAR) or task list (E_SOURCE_EXTENSION_TASK_LIST)
// of the registry, or none; the caller unrefs it. EDS's own ref_default_* fall back to the
// built-in source and fail an assertion, printed on the terminal, where the registry has none
// (a session whose registry never made its built-in sources): there the first enabled source
// of the kind is the default, and without one there is none.
ESource* edsDefaultSource(ESourceRegistry* registry, const char* extension);

// The EDS source registry of the session bus, connected on first success and kept.
class EdsSession {
public:
  EdsSession() = default;
  ~EdsSession();
  EdsSession(const EdsSession&) = delete;
  EdsSession& operator=(const EdsSession&) = delete;

  // The registry, or none with `why` set. Not thread-safe: callers hold their own lock.
  ESourceRegistry* registry(const EdsDeadline& deadline, std::string& why);

private:
  ESourceRegistry* registry_ = nullptr;
};

} // namespace orv
