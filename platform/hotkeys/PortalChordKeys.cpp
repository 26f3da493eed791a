/*
 * Turns the desktop portal's activations and deactivations of named shortcuts into presses and
 * releases on the chord key monitor, and keeps a status that can be read from other threads.
 * start() resets the status and hands the portal its handlers, which then work through update()
 * and held_. The mutex guards status_ and held_, and is let go before the monitor or a callback is
 * called. held_ lists the chords pressed and not yet released, so that a failure or stop() can
 * release them.
 */
#include "platform/hotkeys/PortalChordKeys.h"

#include "base/Log.h"
#include "platform/hotkeys/ChordKeyMonitor.h"

#include <algorithm>
#include <time.h>

namespace orv {
namespace {

// The desktop's time stamps are no use (KDE sends 0): the time is taken on arrival.
int64_t monotonicNow() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  // The cast comes first so that the product is 64 bits wide; 2 s and 5 ns give 2'000'000'005.
  return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::optional<KeyChord> chordOf(const std::string& id) {
  return keyChordNamed(id);
}

} // namespace

std::vector<PortalShortcut> PortalChordKeys::shortcuts() {
  // Ctrl+Alt with a letter: held by the little finger and the thumb while another finger keeps
  // the letter down; free on KDE Plasma and GNOME. KDE 5.27 keeps no key for META, so LOGO
  // would be the Super key's name; it is left to the user.
  return {
      {"dictation", "Dictate: hold to talk, press twice for hands-free", "CTRL+ALT+D", ""},
      {"style", "Dictate in the style of the application in front", "CTRL+ALT+S", ""},
      {"review", "End a hands-free take and hold its text for review", "CTRL+ALT+R", ""},
      {"meeting", "Start or stop recording a meeting", "CTRL+ALT+M", ""},
      {"undo", "Put back what you said after a rewrite", "CTRL+ALT+Z", ""},
  };
}

PortalChordKeys::PortalChordKeys(ChordKeyMonitor& monitor, Options options)
    : monitor_(monitor), portal_([&] {
        GlobalShortcutsPortal::Options o;
        o.busAddress = options.busAddress;
        o.appId = options.appId;
        return o;
      }()),
      activated_(std::move(options.activated)) {}

PortalChordKeys::~PortalChordKeys() {
  stop();
}

void PortalChordKeys::start(std::function<void(const PortalKeysStatus&)> onChange) {
  onChange_ = std::move(onChange);
  // This first report runs onChange on the caller's thread, before the portal is started.
  update([](PortalKeysStatus& s) {
    s = {};
    s.state = PortalKeysStatus::State::starting;
    s.shortcuts = shortcuts();
  });
  GlobalShortcutsPortal::Handlers handlers;
  handlers.onActivated = [this](const std::string& id) {
    auto chord = chordOf(id);
    if (!chord)
      return;
    {
      std::lock_guard lock(mutex_);
      // A chord activated again while held is listed once, so releaseHeld() lets it go once.
      if (std::find(held_.begin(), held_.end(), *chord) == held_.end())
        held_.push_back(*chord);
    }
    const int64_t now = monotonicNow();
    if (activated_)
      activated_(now);
    monitor_.press(*chord, now); // repeats while held are the monitor's to drop
  };
  handlers.onDeactivated = [this](const std::string& id) {
    auto chord = chordOf(id);
    if (!chord)
      return;
    {
      std::lock_guard lock(mutex_);
      std::erase(held_, *chord);
    }
    monitor_.release(*chord, monotonicNow());
  };
  handlers.onBound = [this](const std::vector<PortalShortcut>& bound) {
    update([&](PortalKeysStatus& s) {
      s.shortcuts = bound;
      // A list that arrives after a failure updates the triggers but leaves the state failed until
      // the next start().
      if (s.state != PortalKeysStatus::State::failed)
        s.state = PortalKeysStatus::State::bound;
    });
    std::string line = "Global shortcuts from the desktop:";
    for (const auto& b : bound)
      line += " " + b.id + "=" + (b.triggerDescription.empty() ? "(none)" : b.triggerDescription);
    Log::line("Hotkey", line);
  };
  handlers.onFailed = [this](ShortcutsPortalError error, const std::string& detail) {
    releaseHeld();
    update([&](PortalKeysStatus& s) {
      s.state = PortalKeysStatus::State::failed;
      s.error = error;
      s.detail = detail;
    });
    Log::line("Hotkey", shortcutsPortalErrorText(error) + " (" + detail + ")");
  };
  portal_.start(shortcuts(), std::move(handlers));
}

void PortalChordKeys::stop() {
  // The portal stops first: in the other order, an activation between the two calls could leave a
  // chord in held_ that nothing releases.
  portal_.stop();
  releaseHeld();
}

void PortalChordKeys::refresh() {
  portal_.refresh();
}
void PortalChordKeys::configure() {
  portal_.configure();
}

PortalKeysStatus PortalChordKeys::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void PortalChordKeys::update(const std::function<void(PortalKeysStatus&)>& change) {
  PortalKeysStatus copy;
  {
    std::lock_guard lock(mutex_);
    // `change` runs under the lock, so it must not call status() or update(). The callback gets a
    // copy outside the lock and may call status().
    change(status_);
    copy = status_;
  }
  if (onChange_)
    onChange_(copy);
}

void PortalChordKeys::releaseHeld() {
  std::vector<KeyChord> held;
  {
    std::lock_guard lock(mutex_);
    // The swap empties held_, so a second call releases nothing twice.
    held.swap(held_);
  }
  for (KeyChord chord : held)
    monitor_.release(chord, monotonicNow());
}

} // namespace orv
