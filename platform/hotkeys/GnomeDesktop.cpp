/*
 * Answers questions about a GNOME session from two sources: one D-Bus property read from the
 * running shell, and GSettings for the key repeat and the custom shortcuts. Nothing is kept
 * between calls, so each call reads the desktop's state anew. A source that is absent gives an
 * empty optional or an empty string. The shortcut lookup chains the text helpers: it tests each
 * stored command and turns the binding of a match into readable text.
 */
#include "platform/hotkeys/GnomeDesktop.h"

#include <gio/gio.h>

#include <cctype>
#include <charconv>
#include <iterator>
#include <sstream>
#include <vector>

namespace orv {
namespace {

constexpr const char* mediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* customKey = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";

// The schema, when installed: GSettings aborts the process on one it does not know.
GSettingsSchema* schemaOf(const char* id) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  return source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
}

GSettings* settingsOf(const char* id, const char* path = nullptr) {
  GSettingsSchema* schema = schemaOf(id);
  if (!schema)
    return nullptr;
  // The path is given only for a schema that has none of its own, such as the custom keybinding's.
  // The new object holds its own reference to the schema, so the one from the lookup is dropped
  // here; the caller unrefs the returned settings.
  GSettings* settings = g_settings_new_full(schema, nullptr, path);
  g_settings_schema_unref(schema);
  return settings;
}

std::string text(GSettings* settings, const char* key) {
  gchar* value = g_settings_get_string(settings, key);
  std::string out = value ? value : "";
  g_free(value);
  return out;
}

} // namespace

std::optional<int> GnomeDesktop::majorOf(std::string_view version) {
  int major = 0;
  // Parsing stops at the first character that is not a digit, so "43.9" and "43.beta" both give
  // 43. Text without a leading number, a number too large for int, and zero or less give none.
  const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), major);
  if (error != std::errc() || end == version.data() || major <= 0)
    return std::nullopt;
  return major;
}

std::optional<int> GnomeDesktop::shellMajorVersion(int timeoutMs) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus)
    return std::nullopt;
  // The no-auto-start flag keeps the question from launching a shell where none is running.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.gnome.Shell", "ShellVersion"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, nullptr);
  g_object_unref(bus);
  if (!reply)
    return std::nullopt;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  std::optional<int> major;
  // Reading a string out of a variant of another type is an error in GLib, so the type is checked
  // first.
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
    major = majorOf(g_variant_get_string(value, nullptr));
  g_variant_unref(value);
  g_variant_unref(reply);
  return major;
}

std::optional<PressOnlyShortcut::Timing> GnomeDesktop::keyRepeat() {
  GSettings* keyboard = settingsOf("org.gnome.desktop.peripherals.keyboard");
  if (!keyboard)
    return std::nullopt;
  PressOnlyShortcut::Timing timing;
  timing.repeats = g_settings_get_boolean(keyboard, "repeat");
  timing.repeatDelay = std::chrono::milliseconds(g_settings_get_uint(keyboard, "delay"));
  timing.repeatInterval =
      std::chrono::milliseconds(g_settings_get_uint(keyboard, "repeat-interval"));
  g_object_unref(keyboard);
  return timing;
}

bool GnomeDesktop::isHandsFreeCommand(std::string_view command) {
  std::istringstream line{std::string(command)};
  const std::vector<std::string> words{std::istream_iterator<std::string>(line), {}};
  if (words.empty())
    return false;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole word stays;
  // "/usr/bin/orvindle-key" is cut to "orvindle-key".
  const std::string program = words[0].substr(words[0].rfind('/') + 1);
  if (program == "orvindle-key")
    return words.size() == 2 && words[1] == "hands-free";
  return program == "orvindle" && words.size() == 3 && words[1] == "--key" &&
         words[2] == "hands-free";
}

std::string GnomeDesktop::customShortcut() {
  GSettings* keys = settingsOf(mediaKeys);
  if (!keys)
    return {};
  gchar** paths = g_settings_get_strv(keys, "custom-keybindings");
  g_object_unref(keys);
  std::string found;
  // A matching command whose binding is empty or disabled leaves `found` empty, so the search goes
  // on to the next path.
  for (gchar** path = paths; path && *path && found.empty(); ++path) {
    GSettings* custom = settingsOf(customKey, *path);
    // The schema is the same for each path, so once it is missing no later path can succeed.
    // Breaking out, not returning, still frees the list below.
    if (!custom)
      break;
    if (isHandsFreeCommand(text(custom, "command")))
      found = readableAccelerator(text(custom, "binding"));
    g_object_unref(custom);
  }
  g_strfreev(paths);
  return found;
}

std::string GnomeDesktop::readableAccelerator(std::string_view accelerator) {
  std::string out;
  auto add = [&](std::string_view part) {
    if (!out.empty())
      out += "+";
    out += part;
  };
  while (!accelerator.empty() && accelerator.front() == '<') {
    const size_t close = accelerator.find('>');
    if (close == std::string_view::npos)
      return {};
    // For "<Control><Alt>d" the first round takes "control" and leaves "<Alt>d", the second leaves
    // "d". Lower case makes "<CTRL>" and "<Ctrl>" equal; a name not listed below adds nothing.
    std::string name(accelerator.substr(1, close - 1));
    for (char& c : name)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    accelerator.remove_prefix(close + 1);
    if (name == "control" || name == "primary" || name == "ctrl")
      add("Ctrl");
    else if (name == "alt" || name == "mod1")
      add("Alt");
    else if (name == "shift")
      add("Shift");
    else if (name == "super" || name == "mod4")
      add("Super");
    else if (name == "meta")
      add("Meta");
    else if (name == "hyper")
      add("Hyper");
  }
  // Modifiers without a key, as in "<Control>", are no binding, so what was gathered is dropped.
  if (accelerator.empty() || accelerator == "disabled")
    return {};
  std::string key(accelerator);
  // Only single characters are raised, "d" to "D"; names such as "space" or "F5" stay as written.
  if (key.size() == 1)
    key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
  add(key);
  return out;
}

} // namespace orv
