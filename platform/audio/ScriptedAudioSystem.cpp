/*
 * Plays the audio system from memory: setters store the answers that the queries later return, and
 * captures are entries in a map that a test feeds or ends by source name. One non-recursive mutex
 * guards that shared state. Client callbacks run on copies taken under the mutex and called after
 * it is released, so they may call back into the system.
 */
#include "platform/audio/ScriptedAudioSystem.h"

namespace orv {

// The handle a client owns. It holds no audio state, only the key of its entry in `running_`, and
// it refers to the system, which must therefore outlive it.
class ScriptedAudioSystem::Capture final : public AudioCapture {
public:
  Capture(ScriptedAudioSystem& system, int id) : system_(system), id_(id) {}
  ~Capture() override { stop(); }
  // May run more than once, as it does when a client stops and then destroys the handle: erasing
  // an absent id does nothing. It takes the system's mutex, so no code that holds the mutex may
  // destroy a handle.
  void stop() override {
    std::lock_guard lock(system_.mutex_);
    system_.running_.erase(id_);
  }

private:
  ScriptedAudioSystem& system_;
  int id_;
};

void ScriptedAudioSystem::setSources(std::vector<AudioSource> sources) {
  std::lock_guard lock(mutex_);
  sources_ = std::move(sources);
}

void ScriptedAudioSystem::setDefaultSourceName(std::optional<std::string> name) {
  std::lock_guard lock(mutex_);
  defaultName_ = std::move(name);
}

void ScriptedAudioSystem::setAccessGranted(bool granted) {
  std::lock_guard lock(mutex_);
  accessGranted_ = granted;
}

void ScriptedAudioSystem::setStartFailure(std::optional<AudioSystemFailure> failure) {
  std::lock_guard lock(mutex_);
  startFailure_ = std::move(failure);
}

// A listener may add or remove listeners while the round runs. The round keeps to its copy: one
// added meanwhile waits for the next change, and one removed meanwhile is still called.
void ScriptedAudioSystem::fireChange() {
  std::map<int, Listener> copy;
  {
    std::lock_guard lock(mutex_);
    copy = listeners_;
  }
  for (auto& [token, listener] : copy)
    listener();
}

void ScriptedAudioSystem::setDefaultOutputMonitor(std::optional<AudioSource> monitor) {
  std::lock_guard lock(mutex_);
  defaultMonitor_ = std::move(monitor);
}

int ScriptedAudioSystem::endCaptures(const std::string& sourceName, const std::string& reason) {
  std::vector<EndHandler> ended;
  {
    std::lock_guard lock(mutex_);
    for (auto it = running_.begin(); it != running_.end();) {
      // Only captures with an end handler qualify; those from `startCapture` have none and keep
      // running even when the name matches.
      if (it->second.ended && it->second.source.name == sourceName) {
        ended.push_back(it->second.ended);
        // The entry goes before its handler runs, so a handler that counts the running captures no
        // longer finds it, and a later `stop` on its handle erases nothing.
        it = running_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& e : ended)
    e(reason);
  return int(ended.size());
}

int ScriptedAudioSystem::feed(const std::vector<float>& interleaved, const std::string& sourceName,
                              std::optional<double> hostTime) {
  std::vector<Running> targets;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, r] : running_)
      if (sourceName.empty() || r.source.name == sourceName)
        targets.push_back(r);
  }
  // Handlers run outside the lock, as a real capture thread would call them.
  for (auto& r : targets) {
    // The same floats go to each target, read in that target's own channel count: 960 floats are
    // 3840 bytes, which makes 480 frames for a stereo source and 960 for a mono one. The buffer
    // views the caller's vector, so a handler must copy what it wants to keep.
    SampleBuffer buffer{r.source.format, SampleEncoding::float32,
                        reinterpret_cast<const uint8_t*>(interleaved.data()),
                        interleaved.size() * sizeof(float), hostTime};
    r.handler(buffer);
  }
  return int(targets.size());
}

int ScriptedAudioSystem::runningCaptures() const {
  std::lock_guard lock(mutex_);
  return int(running_.size());
}

int ScriptedAudioSystem::changeListeners() const {
  std::lock_guard lock(mutex_);
  return int(listeners_.size());
}

int ScriptedAudioSystem::capturesStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

void ScriptedAudioSystem::setSourceOutputs(std::vector<AudioSourceOutput> outputs) {
  std::lock_guard lock(mutex_);
  sourceOutputs_ = std::move(outputs);
}

std::vector<AudioSourceOutput> ScriptedAudioSystem::sourceOutputs() {
  std::lock_guard lock(mutex_);
  return sourceOutputs_;
}

std::vector<AudioSource> ScriptedAudioSystem::sources() {
  std::lock_guard lock(mutex_);
  return sources_;
}

std::optional<std::string> ScriptedAudioSystem::defaultSourceName() {
  std::lock_guard lock(mutex_);
  return defaultName_;
}

// Gives a copy of the first source with that name. The default name is stored apart from this
// list, so it may name a source that is not found here.
std::optional<AudioSource> ScriptedAudioSystem::source(const std::string& name) {
  std::lock_guard lock(mutex_);
  for (auto& s : sources_)
    if (s.name == name)
      return s;
  return std::nullopt;
}

bool ScriptedAudioSystem::accessGranted() {
  std::lock_guard lock(mutex_);
  return accessGranted_;
}

int ScriptedAudioSystem::addChangeListener(Listener listener) {
  std::lock_guard lock(mutex_);
  int token = nextToken_++;
  listeners_.emplace(token, std::move(listener));
  return token;
}

void ScriptedAudioSystem::removeChangeListener(int token) {
  std::lock_guard lock(mutex_);
  listeners_.erase(token);
}

std::unique_ptr<AudioCapture> ScriptedAudioSystem::startCapture(const AudioSource& source,
                                                                BufferHandler handler,
                                                                AudioSystemFailure* failure) {
  // The null end handler is what marks an ordinary capture for `endCaptures`.
  return start(Running{source, std::move(handler), nullptr}, failure);
}

std::optional<AudioSource> ScriptedAudioSystem::defaultOutputMonitor() {
  std::lock_guard lock(mutex_);
  return defaultMonitor_;
}

std::unique_ptr<AudioCapture>
ScriptedAudioSystem::startMonitorCapture(const AudioSource& monitor, BufferHandler handler,
                                         EndHandler ended, AudioSystemFailure* failure) {
  return start(Running{monitor, std::move(handler), std::move(ended)}, failure);
}

std::unique_ptr<AudioCapture> ScriptedAudioSystem::start(Running running,
                                                         AudioSystemFailure* failure) {
  std::lock_guard lock(mutex_);
  // The failure stays set until `setStartFailure` clears it, so every start of either kind fails
  // meanwhile. A refused start uses no id and is not counted in `started_`.
  if (startFailure_) {
    if (failure)
      *failure = *startFailure_;
    return nullptr;
  }
  // Listeners and captures draw on one counter: after a listener got 1, the first capture gets 2.
  // Ids are not reused, so an old handle cannot stop a newer capture.
  int id = nextToken_++;
  running_.emplace(id, std::move(running));
  ++started_;
  return std::make_unique<Capture>(*this, id);
}

} // namespace orv
