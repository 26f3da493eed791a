#pragma once

#include <string>

namespace orv {

class SettingsStore;

// Where the local language model server is and which of its models to use.
struct LocalModelParameters {
  // Base address of an OpenAI-compatible server on this machine ("http://127.0.0.1:8080",
  // "http://localhost:11434/v1"); empty: no model is set up.
  std::string address;
  // The model to ask for; empty: the first model the server lists.
  std::string model;
  // How long the availability probe waits for the server, in seconds.
  double probeTimeout = 0.25;
  // Longest wait without a byte moving during a call, in seconds.
  double callIdleTimeout = 30;

  static constexpr const char* addressKey = "onDeviceModelAddress";
  static constexpr const char* modelKey = "onDeviceModelName";
  // The address and model from the settings (absent keys read as empty).
  static LocalModelParameters fromSettings(const SettingsStore& settings);
};

} // namespace orv
