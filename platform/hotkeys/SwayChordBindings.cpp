#include "platform/hotkeys/SwayChordBindings.h"

#include "base/Log.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/KeyChordCommand.h"
#include "platform/workspace/SwayIpc.h"

#include <chrono>
#include <vector>

namespace orv {
namespace {

constexpr std::string_view nopWord = "nop", programWord = "orvindle";

std::vector<std::string> bindingWords(std::string_view command) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < command.size()) {
    at = command.find_first_not_of(" \t", at);
    if (at == std::string_view::npos)
      break;
    const size_t end = std::min(command.find_first_of(" \t", at), command.size());
    words.emplace_back(command.substr(at, end - at));
    at = end;
  }
  return words;
}

} // namespace

SwayChordBindings::SwayChordBindings(ChordKeyMonitor& monitor, std::string swaySocket)
    : monitor_(monitor), socket_(std::move(swaySocket)) {}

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
  if (!request || request->action == KeyChordRequest::Action::handsFree)
    return std::nullopt;
  return request;
}

void SwayChordBindings::start() {
  if (thread_.joinable() || socket_.empty())
    return;
  stopping_ = false;
  thread_ = std::thread([this] { listen(); });
}

void SwayChordBindings::stop() {
  stopping_ = true;
  if (thread_.joinable())
    thread_.join();
}

bool SwayChordBindings::keyChordFollows(const KeyChordRequest& request) {
  const bool press = request.action == KeyChordRequest::Action::press;
  switch (request.chord) {
  case KeyChord::dictation:
  case KeyChord::style:
  case KeyChord::review:
    keyHeld_ = press;
    return true;
  case KeyChord::meeting:
    // Holding the key sets its modifier, so the meeting binding is that modifier with M, which
    // the other side's key (Left Ctrl+M) fires too: only M pressed while the key is held counts.
    if (press)
      return keyHeld_;
    keyHeld_ = false;
    return true;
  case KeyChord::undo:
    return true;
  }
  return true;
}

void SwayChordBindings::listen() {
  // The stop is looked at this often; events wake the thread at once.
  const SwayIpc sway(socket_, std::chrono::milliseconds(100));
  const bool subscribed = sway.watchBindings(
      [this](const std::string& command) {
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
  if (stopping_)
    return;
  Log::line("Hotkey", subscribed ? "sway's binding events ended: its \"nop orvindle\" bindings "
                                   "no longer reach Orvindle"
                                 : "sway took no subscription to its binding events: only "
                                   "bindings that run orvindle-key reach Orvindle");
}

} // namespace orv
