#include "platform/hotkeys/ChordKeyMonitor.h"

#include "base/Log.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/KeyChordCommand.h"

#include <atomic>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace orv {
namespace {

constexpr const char* defaultChordKey = "Control_R";

// The modifiers a chord's binding stands for, besides the key itself (Fn).
uint64_t chordFlags(KeyChord chord) {
  switch (chord) {
  case KeyChord::dictation:
  case KeyChord::meeting:
    return ModifierFlag::fn;
  case KeyChord::style:
    return ModifierFlag::fn | ModifierFlag::command;
  case KeyChord::review:
    return ModifierFlag::fn | ModifierFlag::option;
  case KeyChord::undo:
    return ModifierFlag::control | ModifierFlag::option;
  }
  return 0;
}

// The key a chord's binding presses besides its modifiers, if any.
std::optional<uint16_t> chordKey(KeyChord chord) {
  if (chord == KeyChord::meeting)
    return KeyCode::m;
  if (chord == KeyChord::undo)
    return KeyCode::z;
  return std::nullopt;
}

// The chords a release ends. The dictation key coming up ends every chord on it, whichever
// modifiers were let go first (sway then fires the release binding of what is still held). And
// M's release ends the key too: a release binding fires only when no other key went down since
// its press, so after key+M sway never reports the key's own release.
std::vector<KeyChord> endedBy(KeyChord chord) {
  switch (chord) {
  case KeyChord::dictation:
  case KeyChord::style:
  case KeyChord::review:
    return {KeyChord::dictation, KeyChord::style, KeyChord::review, KeyChord::meeting};
  case KeyChord::meeting:
    return {KeyChord::meeting, KeyChord::dictation};
  case KeyChord::undo:
    return {KeyChord::undo};
  }
  return {chord};
}

enum class Kind { flags, down, up };
struct ChordStep {
  Kind kind;
  KeyEvent event;
};

} // namespace

struct ChordKeyMonitor::State {
  std::mutex mutex;
  struct Chord {
    bool down = false;
    int64_t lastPressNs = std::numeric_limits<int64_t>::min();
    int64_t lastReleaseNs = std::numeric_limits<int64_t>::min();
    // A press that came while the chord was down, stamped after its press: a repeat, or the
    // next press handed over before the release stamped between them.
    std::optional<int64_t> pressedWhileDownNs;
  };
  std::array<Chord, allKeyChords.size()> chords;
  uint64_t flags = 0;           // as last reported
  bool meetingReported = false; // M reported down
  // Read and written on the main executor only.
  std::shared_ptr<Handlers> handlers;
  std::atomic<bool> running{false};
  std::atomic<bool> chordGrab{false};
  std::atomic<bool> undoKeys{false};
  bool futureStampSaid = false;

  uint64_t heldFlags() const {
    uint64_t flags = 0;
    for (KeyChord chord : allKeyChords)
      if (chords[static_cast<size_t>(chord)].down)
        flags |= chordFlags(chord);
    return flags;
  }
};

ChordKeyMonitor::Options ChordKeyMonitor::optionsFromSettings(const SettingsStore& settings) {
  Options o;
  o.fnKeySym = settings.string("hotkeyFnKey").value_or("");
  return o;
}

ChordKeyMonitor::ChordKeyMonitor(Executor& main, Options options)
    : main_(main), fnKeySym_(options.fnKeySym.empty() ? defaultChordKey : options.fnKeySym),
      state_(std::make_shared<State>()) {}

ChordKeyMonitor::~ChordKeyMonitor() {
  stop();
}

bool ChordKeyMonitor::start(Handlers handlers) {
  std::lock_guard lock(state_->mutex);
  state_->handlers = std::make_shared<Handlers>(std::move(handlers));
  state_->chords = {};
  state_->flags = 0;
  state_->meetingReported = false;
  state_->running = true;
  return true;
}

void ChordKeyMonitor::stop() {
  std::lock_guard lock(state_->mutex);
  state_->running = false;
  state_->chordGrab = false;
  state_->handlers.reset();
}

bool ChordKeyMonitor::isRunning() const {
  return state_->running;
}

bool ChordKeyMonitor::enableChordGrab(bool enabled) {
  state_->chordGrab = enabled && state_->running;
  return state_->running || !enabled;
}

void ChordKeyMonitor::setUndoKeysEnabled(bool enabled) {
  KeyMonitor::setUndoKeysEnabled(enabled);
  state_->undoKeys = enabled;
}

bool ChordKeyMonitor::isChordGrabEnabled() const {
  return state_->chordGrab;
}

void ChordKeyMonitor::press(KeyChord chord, int64_t monotonicNs) {
  // A press of the key ends an undo chord still down: its Ctrl would make every gesture ignore
  // the key, and an undo pressed without its release (a lost binding, a stray line) must not
  // leave the key dead.
  if (chord != KeyChord::undo)
    handle(KeyChord::undo, false, monotonicNs);
  handle(chord, true, monotonicNs);
}

void ChordKeyMonitor::release(KeyChord chord, int64_t monotonicNs) {
  handle(chord, false, monotonicNs);
}

int64_t ChordKeyMonitor::lastReleaseNs() const {
  std::lock_guard lock(state_->mutex);
  int64_t last = std::numeric_limits<int64_t>::min();
  for (const State::Chord& c : state_->chords)
    last = std::max(last, c.lastReleaseNs);
  return last;
}

bool ChordKeyMonitor::anyChordDown() const {
  std::lock_guard lock(state_->mutex);
  for (const State::Chord& c : state_->chords)
    if (c.down)
      return true;
  return false;
}

void ChordKeyMonitor::handle(KeyChord chord, bool down, int64_t monotonicNs) {
  std::vector<ChordStep> steps;
  std::shared_ptr<Handlers> handlers;
  std::optional<std::pair<KeyChord, int64_t>> pressAfter; // a press stamped after this release
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->running)
      return;
    // A stamp from the future (another boot's clock, a confused script) would outrank every
    // real press or release to come: it counts as arriving now. Older stamps only order a
    // press and its release, so they are kept.
    const int64_t arrived = KeyChordCommand::monotonicNow();
    if (monotonicNs > arrived) {
      if (!std::exchange(state_->futureStampSaid, true))
        Log::line("Hotkey", "A key came stamped later than it arrived: it counts as arriving "
                            "then (said once)");
      monotonicNs = arrived;
    }
    State::Chord& c = state_->chords[static_cast<size_t>(chord)];
    if (down) {
      if (c.down) {
        if (monotonicNs > c.lastPressNs)
          c.pressedWhileDownNs = std::max(c.pressedWhileDownNs.value_or(monotonicNs), monotonicNs);
        return;
      }
      // A press that reaches us after a later release of the same key.
      if (monotonicNs <= c.lastReleaseNs)
        return;
      c.down = true;
      c.lastPressNs = monotonicNs;
      c.pressedWhileDownNs.reset();
    } else {
      c.lastReleaseNs = std::max(c.lastReleaseNs, monotonicNs);
      std::vector<State::Chord*> ending;
      int64_t lastPress = std::numeric_limits<int64_t>::min();
      for (KeyChord other : endedBy(chord)) {
        State::Chord& o = state_->chords[static_cast<size_t>(other)];
        if (o.down) {
          ending.push_back(&o);
          lastPress = std::max(lastPress, o.lastPressNs);
        }
      }
      if (ending.empty() || monotonicNs < lastPress)
        return;
      // Two commands overtook each other: the press stamped after this release follows it.
      for (KeyChord other : endedBy(chord)) {
        State::Chord& o = state_->chords[static_cast<size_t>(other)];
        if (o.down && o.pressedWhileDownNs > monotonicNs &&
            (!pressAfter || *o.pressedWhileDownNs > pressAfter->second))
          pressAfter = std::pair(other, *o.pressedWhileDownNs);
      }
      for (State::Chord* o : ending) {
        o->down = false;
        o->pressedWhileDownNs.reset();
      }
    }
    const bool meetingWasDown = state_->meetingReported;
    state_->meetingReported = state_->chords[static_cast<size_t>(KeyChord::meeting)].down;
    const uint64_t before = state_->flags;
    const uint64_t after = state_->heldFlags();
    const bool reportKey = chordKey(chord) && (chord != KeyChord::undo || state_->undoKeys);
    // M goes up with the key when the key's release ends the meeting chord.
    const bool mUp = !down && chord != KeyChord::meeting && chord != KeyChord::undo &&
                     (before & ModifierFlag::fn) && meetingWasDown;
    auto flagsTo = [&](uint64_t flags) {
      if (steps.empty() ? flags != before : flags != steps.back().event.flags)
        steps.push_back({Kind::flags, KeyEvent{flags, 0, false}});
    };
    if (down) {
      // Modifiers go down before the key, as a hand presses them.
      if ((after & ModifierFlag::fn) && !(before & ModifierFlag::fn))
        flagsTo(after & ~ModifierFlag::fn);
      flagsTo(after);
      if (reportKey)
        steps.push_back({Kind::down, KeyEvent{after, *chordKey(chord), false}});
    } else {
      if (reportKey || mUp)
        steps.push_back({Kind::up, KeyEvent{before, mUp ? KeyCode::m : *chordKey(chord), false}});
      // The key comes up before the modifiers held with it: Alt still down marks a review.
      if ((before & ModifierFlag::fn) && !(after & ModifierFlag::fn))
        flagsTo((before & ~ModifierFlag::fn) | after);
      flagsTo(after);
    }
    state_->flags = after;
    handlers = state_->handlers;
  }
  if (!steps.empty() && handlers) {
    std::weak_ptr<State> weak = state_;
    main_.post([weak, handlers, steps = std::move(steps)] {
      auto state = weak.lock();
      if (!state || !state->running)
        return;
      for (const ChordStep& step : steps) {
        const auto& handler = step.kind == Kind::flags  ? handlers->onFlagsChanged
                              : step.kind == Kind::down ? handlers->onKeyDown
                                                        : handlers->onKeyUp;
        if (handler)
          handler(step.event);
      }
    });
  }
  if (pressAfter)
    press(pressAfter->first, pressAfter->second);
}

} // namespace orv
