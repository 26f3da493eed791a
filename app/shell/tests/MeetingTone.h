#pragma once

#include "base/Clock.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace orv::testing {

// Both tracks of a meeting ("mic" and "out.monitor") get `seconds` of a tone in 0.1 s buffers, in
// step with the clock. A `pause` after each buffer lets pipelines on their own threads keep up.
inline void playMeetingTone(ScriptedAudioSystem& audio, ManualClock& clock, double seconds,
                            std::chrono::milliseconds pause = {}) {
  for (int step = 0; step < int(std::lround(seconds * 10)); ++step) {
    std::vector<float> tone(1600);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = 0.3f * std::sin(float(i) * 0.07f);
    audio.feed(tone, "mic");
    audio.feed(tone, "out.monitor", toSeconds(clock.now().time_since_epoch()));
    clock.advanceSeconds(0.1);
    clock.runPending();
    if (pause.count() > 0)
      std::this_thread::sleep_for(pause);
  }
}

} // namespace orv::testing
