/*
 * Answers from a replaceable reader, at first readGnome. The mutex covers the swap and the copy
 * that isOn takes, not the reader's run.
 */
#include "platform/screens/ReduceMotion.h"

#include <gio/gio.h>

#include <mutex>

namespace orv {
namespace {

std::mutex readerMutex;
// Hold readerMutex while using the returned reference.
ReduceMotion::Reader& reader() {
  static ReduceMotion::Reader r = &ReduceMotion::readGnome;
  return r;
}

} // namespace

bool ReduceMotion::readGnome() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source)
    return false;
  // Looked up first: GSettings aborts the process on a schema it does not know.
  GSettingsSchema* schema =
      g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
  if (!schema)
    return false;
  bool reduce = false;
  if (g_settings_schema_has_key(schema, "enable-animations")) {
    // The settings object keeps its own schema reference, so both are released here. Animations
    // enabled reads as false.
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    reduce = !g_settings_get_boolean(settings, "enable-animations");
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return reduce;
}

bool ReduceMotion::isOn() {
  Reader r;
  {
    std::lock_guard lock(readerMutex);
    r = reader();
  }
  // An empty reader counts as off.
  return r && r();
}

void ReduceMotion::setReader(Reader r) {
  std::lock_guard lock(readerMutex);
  reader() = std::move(r);
}

} // namespace orv
