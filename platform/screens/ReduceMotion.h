#pragma once

#include <functional>
#include <memory>

namespace orv {

// The desktop's reduce-motion accessibility setting, read afresh at each use. On GNOME it is
// the inverse of org.gnome.desktop.interface enable-animations; where that key is absent
// (another desktop, no schema) reduce motion is off. Tests install their own reader.
class ReduceMotion {
public:
  using Reader = std::function<bool()>;
  static bool isOn();
  // Replaces the reader for the process; nothing restores GNOME's.
  static void setReader(Reader reader);
  // The GNOME key's reading; false when the schema or key is missing.
  static bool readGnome();
};

} // namespace orv
