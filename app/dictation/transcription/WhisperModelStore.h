#pragma once

namespace orv {

// The store of on-device transcription models, as far as the launch routine uses it: created
// once, it starts idle. Downloading and loading models is not part of this build.
class WhisperModelStore {
public:
  enum class State { idle };

  static WhisperModelStore& shared() {
    static WhisperModelStore store;
    return store;
  }

  State state() const { return state_; }

private:
  WhisperModelStore() = default;
  State state_ = State::idle;
};

} // namespace orv
