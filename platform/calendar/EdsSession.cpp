#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "platform/calendar/EdsSession.h"

namespace orv {

EdsDeadline::EdsDeadline(std::chrono::milliseconds bound) : cancellable_(g_cancellable_new()) {
  // Cancelling from another thread is what GCancellable is made for.
  timer_ = std::thread([this, bound] {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, bound, [this] { return finished_; }))
      g_cancellable_cancel(cancellable_);
  });
}

EdsDeadline::~EdsDeadline() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  wake_.notify_all();
  timer_.join();
  g_object_unref(cancellable_);
}

std::string edsErrorText(GError* error, const std::string& otherwise) {
  if (!error)
    return otherwise;
  std::string text = error->message && *error->message ? error->message : otherwise;
  g_error_free(error);
  return text;
}

ESource* edsDefaultSource(ESourceRegistry* registry, const char* extension) {
  const bool calendar = std::string(extension) == E_SOURCE_EXTENSION_CALENDAR;
  if (ESource* builtin = e_source_registry_ref_source(registry, calendar ? "system-calendar"
                                                                         : "system-task-list")) {
    g_object_unref(builtin);
    return calendar ? e_source_registry_ref_default_calendar(registry)
                    : e_source_registry_ref_default_task_list(registry);
  }
  GList* enabled = e_source_registry_list_enabled(registry, extension);
  ESource* first = enabled ? E_SOURCE(g_object_ref(enabled->data)) : nullptr;
  g_list_free_full(enabled, g_object_unref);
  return first;
}

EdsSession::~EdsSession() {
  if (registry_)
    g_object_unref(registry_);
}

ESourceRegistry* EdsSession::registry(const EdsDeadline& deadline, std::string& why) {
  if (registry_)
    return registry_;
  // Made on a thread of its own: when the registry cannot start, EDS spins the calling thread's
  // main context until its start-up thread is gone, which never ends on the thread whose
  // context the Qt event loop holds.
  GError* error = nullptr;
  std::thread([&] {
    registry_ = e_source_registry_new_sync(deadline.cancellable(), &error);
  }).join();
  if (!registry_)
    why = "the source registry is not reachable: " + edsErrorText(error, "no answer");
  return registry_;
}

} // namespace orv
