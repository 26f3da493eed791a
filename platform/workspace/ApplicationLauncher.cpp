#include <gio/gdesktopappinfo.h> // first: GLib's macros must not meet other headers in one unit

#include "platform/workspace/ApplicationLauncher.h"

#include "base/Log.h"

namespace orv {

bool ApplicationLauncher::open(const std::string& bundleIdentifier) {
  return open(bundleIdentifier, DesktopEntries::fromEnvironment());
}

bool ApplicationLauncher::open(const std::string& bundleIdentifier, const DesktopEntries& entries) {
  const auto entry = entries.forBundleIdentifier(bundleIdentifier);
  if (!entry)
    return false;
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry->file.c_str());
  if (!info)
    return false;
  GError* error = nullptr;
  // Without a launch context GIO starts the program through a double fork: nothing to reap.
  const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
  if (!launched) {
    Log::line("Workspace", "could not open " + entry->id + ": " +
                               (error && error->message ? error->message : "no reason given"));
    g_clear_error(&error);
  }
  g_object_unref(info);
  return launched;
}

} // namespace orv
