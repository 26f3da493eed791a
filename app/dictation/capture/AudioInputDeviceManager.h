#pragma once

#include "app/dictation/capture/AudioInputDevice.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/audio/AudioSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Keeps the list of microphones and the default one current, holds the user's choice
// ("preferredInputDeviceUID") and resolves it into the source of a take. Main thread only.
// Monitors of output devices are never microphones: they are not listed, and a monitor set as
// the server's default counts as no default device.
class AudioInputDeviceManager {
public:
  AudioInputDeviceManager(AudioSystem& audio, SettingsStore& settings, Executor& main);
  ~AudioInputDeviceManager();
  AudioInputDeviceManager(const AudioInputDeviceManager&) = delete;
  AudioInputDeviceManager& operator=(const AudioInputDeviceManager&) = delete;

  // The one instance of the application, on the user's sound server, made on first use.
  static AudioInputDeviceManager& shared();

  const std::vector<AudioInputDevice>& devices() const { return devices_; }
  const std::optional<std::string>& selectedUID() const { return selectedUID_; }
  const std::optional<AudioInputDevice>& systemDefaultDevice() const {
    return systemDefaultDevice_;
  }

  void refresh();
  void select(std::optional<std::string> uid);
  std::optional<AudioInputDevice> effectiveDevice() const;
  bool isSelectionMissing() const;
  std::string selectionLabel() const;
  // The source to record a take from: the chosen one when connected, else the default.
  std::optional<AudioSource> captureDevice();

  AudioSystem& audioSystem() { return audio_; }

  // Published state: `observer` runs on the main thread after devices, the default or the
  // choice changed. Returns a token for stopObserving.
  int observe(std::function<void()> observer);
  void stopObserving(int token);

private:
  std::vector<AudioInputDevice> listInputDevices();
  std::optional<AudioInputDevice> defaultInputDevice(const std::vector<AudioInputDevice>& list);
  static std::optional<AudioInputDevice> makeInputDevice(const AudioSource& source);
  void installListeners();
  void publish();

  AudioSystem& audio_;
  SettingsStore& settings_;
  Executor& main_;
  std::vector<AudioInputDevice> devices_;
  std::optional<std::string> selectedUID_;
  std::optional<AudioInputDevice> systemDefaultDevice_;
  int listenerToken_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;
};

} // namespace orv
