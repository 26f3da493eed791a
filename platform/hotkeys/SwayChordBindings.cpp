/*
 * Hears sway's binding events on a thread of its own and passes those that spell a key chord to
 * the chord key monitor. listen() loops over connections: listenOnce() serves one until it ends,
 * reading each command with requestIn() and filtering it through keyChordFollows(), and
 * waitBeforeRetry() spaces the tries. keyHeld_ and heard_ are used on that thread alone and need
 * no lock; stopping_ is atomic, and stopMutex_ and stopped_ let stop() cut a wait short.
 */
#include "platform/hotkeys/SwayChordBindings.h"

#include "base/ClockedWait.h"
#include "base/Log.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/KeyChordCommand.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace orv {
namespace {

constexpr std::string_view nopWord = "nop", programWord = "orvindle";

// Splits at runs of spaces and tabs, with no quoting; a blank command gives no words.
std::vector<std::string> bindingWords(std::string_view command) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < command.size()) {
    at = command.find_first_not_of(" \t", at);
    if (at == std::string_view::npos)
      break;
    // The last word has no blank after it, so npos is cut down to the size, which also ends the
    // loop.
    const size_t end = std::min(command.find_first_of(" \t", at), command.size());
    words.emplace_back(command.substr(at, end - at));
    at = end;
  }
  return words;
}

const char* endText(SwayIpc::WatchEnd end) {
  using End = SwayIpc::WatchEnd;
  switch (end) {
  case End::unreachable:
    return "sway's IPC socket does not answer: its \"nop orvindle\" bindings reach Orvindle "
           "once it does";
  case End::noSubscription:
    return "sway took no subscription to its binding events: only bindings that run "
           "orvindle-key reach Orvindle until it takes one";
  case End::badFrame:
    return "sway's IPC socket sent a message that is no binding event: listening again";
  case End::closed:
  case End::stopped:
    break;
  }
  return "sway's binding events ended: listening again";
}

} // namespace

SwayChordBindings::SwayChordBindings(ChordKeyMonitor& monitor, std::string swaySocket,
                                     const Clock& clock)
    : monitor_(monitor), socket_(std::move(swaySocket)), clock_(clock) {}

SwayChordBindings::~SwayChordBindings() {
  stop();
}

std::optional<KeyChordRequest> SwayChordBindings::requestIn(std::string_view command,
                                                            int64_t monotonicNs) {
  std::vector<std::string> words = bindingWords(command);
  if (words.size() != 4 || words[0] != nopWord || words[1] != programWord)
    return std::nullopt;
  words.erase(words.begin(), words.begin() + 2);
  auto request = KeyChordRequest::fromArguments(words, monotonicNs);
  // listenOnce() takes whatever is not a press for a release, so a hands-free request must not get
  // past here.
  if (!request || request->action == KeyChordRequest::Action::handsFree)
    return std::nullopt;
  return request;
}

void SwayChordBindings::start() {
  // A second start() while the thread exists does nothing: assigning over a joinable std::thread
  // would end the process.
  if (thread_.joinable() || socket_.empty())
    return;
  stopping_ = false;
  thread_ = std::thread([this] { listen(); });
}

void SwayChordBindings::stop() {
  {
    std::lock_guard lock(stopMutex_);
    // Set under the mutex, so the flag cannot change between the waiter's check and its sleep,
    // where the notification would be missed.
    stopping_ = true;
  }
  stopped_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

bool SwayChordBindings::keyChordFollows(const KeyChordRequest& request) {
  const bool press = request.action == KeyChordRequest::Action::press;
  switch (request.chord) {
  case KeyChord::dictation:
  case KeyChord::style:
  case KeyChord::review:
    // The release of any of these three clears the hold, even if another of them was pressed.
    keyHeld_ = press ? std::optional(request.chord) : std::nullopt;
    return true;
  case KeyChord::meeting:
    // Holding the key sets its modifier, so the meeting binding is that modifier with M, which
    // the other side's key (Left Ctrl+M) fires too: only M pressed while the key is held counts.
    if (press)
      return keyHeld_.has_value();
    // A meeting release is passed on even when its press was refused. It also ends the hold, so
    // another meeting press counts only after a new press of the key.
    keyHeld_.reset();
    return true;
  case KeyChord::undo:
    return true;
  }
  return true;
}

void SwayChordBindings::listen() {
  Duration delay = firstRetryDelay;
  auto told = SwayIpc::WatchEnd::stopped; // what the log said last; stopped: nothing
  while (!stopping_) {
    const SwayIpc::WatchEnd end = listenOnce();
    // Done before the stop check, so that stop() also releases a held key.
    if (keyHeld_) {
      monitor_.release(*keyHeld_, KeyChordCommand::monotonicNow());
      keyHeld_.reset();
    }
    if (end == SwayIpc::WatchEnd::stopped || stopping_)
      return;
    if (end != told)
      Log::line("Hotkey", endText(end));
    told = end;
    // A connection that brought an event starts the delays afresh and lets the same ending be
    // logged again.
    if (heard_) {
      delay = firstRetryDelay;
      told = SwayIpc::WatchEnd::stopped;
    }
    if (!waitBeforeRetry(delay))
      return;
    // Without events the waits run 250 ms, 500 ms, 1 s, 2 s, then 4 s each time.
    delay = std::min<Duration>(delay * 2, longestRetryDelay);
  }
}

SwayIpc::WatchEnd SwayChordBindings::listenOnce() {
  // The stop is looked at this often; events wake the thread at once.
  const SwayIpc sway(socket_, std::chrono::milliseconds(100));
  heard_ = false;
  return sway.watchBindings(
      [this](const std::string& command) {
        // Set before the command is read: a binding that is not ours also shows that the
        // connection works.
        heard_ = true;
        const auto request = requestIn(command, KeyChordCommand::monotonicNow());
        if (!request || !keyChordFollows(*request))
          return;
        if (request->action == KeyChordRequest::Action::press)
          monitor_.press(request->chord, request->monotonicNs);
        else
          monitor_.release(request->chord, request->monotonicNs);
      },
      [this] { return stopping_.load(); },
      [] {
        Log::line("Hotkey", "Listening to sway's binding events: its \"nop orvindle\" bindings "
                            "reach Orvindle as sway runs them");
      });
}

bool SwayChordBindings::waitBeforeRetry(Duration delay) {
  std::unique_lock lock(stopMutex_);
  waitUntil(stopped_, lock, clock_, clock_.now() + delay, [this] { return stopping_.load(); });
  return !stopping_;
}

} // namespace orv
