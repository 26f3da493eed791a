#pragma once

namespace orv {

class SettingsStore;

// Who writes styled text on this computer, as the user reads it: the local language model the
// settings name, else the built-in rules.
struct StylingEngineName {
  // Whether the settings name a local model server (whether it answers is probed per take).
  static bool hasLocalModel(const SettingsStore& settings);
};

} // namespace orv
