/*
 * Mirrors the sound server's microphones and combines them with the user's saved choice. A change
 * on the server arrives on the audio system's thread, is posted to the main executor and ends in
 * refresh, which rebuilds the list and the default and then tells the observers. select stores a
 * new choice and tells them too. The choice outlives the device: while it is unplugged the default
 * is used, and once it returns it is effective again.
 */
#include "app/dictation/capture/AudioInputDeviceManager.h"

#include "base/Log.h"
#include "base/MainExecutor.h"
#include "platform/audio/PulseAudioSystem.h"

namespace orv {
namespace {
const char* const kPreferredKey = "preferredInputDeviceUID";
}

AudioInputDeviceManager::AudioInputDeviceManager(AudioSystem& audio, SettingsStore& settings,
                                                 Executor& main)
    : audio_(audio), settings_(settings), main_(main) {
  auto stored = settings_.string(kPreferredKey);
  if (stored && !stored->empty())
    selectedUID_ = *stored;
  refresh();
  installListeners();
}

// The flag is cleared first, so a refresh already posted to the main executor does nothing when it
// runs later.
AudioInputDeviceManager::~AudioInputDeviceManager() {
  *alive_ = false;
  if (listenerToken_)
    audio_.removeChangeListener(listenerToken_);
}

AudioInputDeviceManager& AudioInputDeviceManager::shared() {
  // Not deleted, so no destructor runs at exit, when the objects it refers to may be gone.
  static auto* instance = new AudioInputDeviceManager(
      PulseAudioSystem::shared(), SettingsStore::standard(), MainExecutor::shared());
  return *instance;
}

void AudioInputDeviceManager::installListeners() {
  std::weak_ptr<bool> alive = alive_;
  // Copied to a local, so the callback does not read a member through this on the audio thread.
  Executor* main = &main_;
  listenerToken_ = audio_.addChangeListener([this, alive, main] {
    // Called on the audio system's thread: hop to the main thread before reading anything.
    main->post([this, alive] {
      // Checked on the main thread, where the object is also destroyed, so it cannot go away
      // between the check and the refresh.
      if (auto a = alive.lock(); a && *a)
        refresh();
    });
  });
}

void AudioInputDeviceManager::refresh() {
  devices_ = listInputDevices();
  // Must follow the line above, as the default is looked up in the new list first.
  systemDefaultDevice_ = defaultInputDevice(devices_);
  publish();
}

std::optional<AudioInputDevice> AudioInputDeviceManager::makeInputDevice(const AudioSource& s) {
  if (s.isMonitor || s.format.channels == 0 || s.name.empty())
    return std::nullopt;
  AudioInputDevice d;
  d.id = s.index;
  d.uid = s.name;
  d.name = s.description.empty() ? "Microphone" : s.description;
  d.isBluetooth = s.bus == "bluetooth";
  d.isBuiltIn = s.formFactor == "internal";
  return d;
}

std::vector<AudioInputDevice> AudioInputDeviceManager::listInputDevices() {
  std::vector<AudioInputDevice> list;
  for (const AudioSource& s : audio_.sources())
    if (auto d = makeInputDevice(s))
      list.push_back(*d);
  return list;
}

std::optional<AudioInputDevice>
AudioInputDeviceManager::defaultInputDevice(const std::vector<AudioInputDevice>& list) {
  auto name = audio_.defaultSourceName();
  if (!name)
    return std::nullopt;
  for (const auto& d : list)
    if (d.uid == *name)
      return d;
  // The default may not be in the list just read, so the server is asked for it directly.
  // makeInputDevice still turns down a monitor.
  auto source = audio_.source(*name);
  return source ? makeInputDevice(*source) : std::nullopt;
}

void AudioInputDeviceManager::select(std::optional<std::string> uid) {
  // An empty uid means no choice, as it does when the constructor reads the setting.
  if (uid && uid->empty())
    uid.reset();
  selectedUID_ = uid;
  if (uid)
    settings_.set(kPreferredKey, *uid);
  else
    settings_.remove(kPreferredKey);
  publish();
}

std::optional<AudioInputDevice> AudioInputDeviceManager::effectiveDevice() const {
  if (selectedUID_)
    for (const auto& d : devices_)
      if (d.uid == *selectedUID_)
        return d;
  return systemDefaultDevice_;
}

bool AudioInputDeviceManager::isSelectionMissing() const {
  if (!selectedUID_)
    return false;
  for (const auto& d : devices_)
    if (d.uid == *selectedUID_)
      return false;
  return true;
}

std::string AudioInputDeviceManager::selectionLabel() const {
  if (selectedUID_) {
    for (const auto& d : devices_)
      if (d.uid == *selectedUID_)
        return d.name;
    // The chosen device is missing, so the label names no device, unlike the label for no choice
    // below.
    return "System default";
  }
  if (systemDefaultDevice_)
    return "System default (" + systemDefaultDevice_->name + ")";
  return "System default";
}

std::optional<AudioSource> AudioInputDeviceManager::captureDevice() {
  auto usable = [](const std::optional<AudioSource>& s) {
    return s && !s->isMonitor && s->format.channels > 0;
  };
  if (selectedUID_) {
    // Asks the server and not devices_, so a device unplugged a moment ago is noticed even if its
    // refresh is still waiting.
    auto chosen = audio_.source(*selectedUID_);
    if (usable(chosen))
      return chosen;
    Log::line("AudioInput", "chosen microphone is not connected, using the system default");
  }
  auto name = audio_.defaultSourceName();
  if (!name)
    return std::nullopt;
  auto fallback = audio_.source(*name);
  return usable(fallback) ? fallback : std::nullopt;
}

int AudioInputDeviceManager::observe(std::function<void()> observer) {
  // Tokens count up from 1 and are not reused, so an old token cannot remove a newer observer.
  int token = nextObserver_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void AudioInputDeviceManager::stopObserving(int token) {
  observers_.erase(token);
}

void AudioInputDeviceManager::publish() {
  // Runs over a copy, because an observer may add or remove observers while it is called. One
  // removed during the round is still called in that round.
  auto copy = observers_;
  for (auto& [token, observer] : copy)
    observer();
}

} // namespace orv
