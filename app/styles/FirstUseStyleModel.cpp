/*
 * Turns clipboard text into samples for the card and reports the user's answer. A paste that
 * passes the checks extends the samples, recomputes the chips and moves to the read stage; confirm
 * or choose then calls onFinish, which must be set beforehand or they do nothing.
 */
#include "app/styles/FirstUseStyleModel.h"

#include "app/dictation/destination/DestinationKey.h"
#include "base/UnicodeText.h"

#include <algorithm>

namespace orv {

FirstUseStyleModel::FirstUseStyleModel(Pasteboard& pasteboard) : pasteboard_(pasteboard) {}

// Leaves isOpen, notch, reduceMotion and onFinish as they are; the controller sets those itself.
void FirstUseStyleModel::load(const FirstUseAsk& ask, const std::string& shortName) {
  stage.set(Stage::ask);
  pastes.set({});
  chips.set({});
  message.set(std::nullopt);
  appName = ask.name;
  bundleId = ask.context.bundleIdentifier;
  host = normalizedWebHost(ask.context.host);
  kind = ask.kind;
  userName = shortName;
}

void FirstUseStyleModel::pasteFromClipboard() {
  const std::string text =
      UnicodeText::trimmedWhitespaceAndNewlines(pasteboard_.string().value_or(""));
  if (text.empty()) {
    message.set("Nothing to paste. Copy " + FirstUseStyle::phrase(kind) + " first.");
    return;
  }
  // Counts graphemes, not bytes, so accented letters and emoji count once: 19 are refused, 20
  // accepted.
  if (UnicodeText::graphemeCount(text) < shortestSample) {
    message.set(std::string("That one is a bit short. Paste a whole ") +
                (kind == FirstUseStyle::PasteKind::email ? "email" : "message") + ".");
    return;
  }
  const auto& current = pastes.get();
  if (std::find(current.begin(), current.end(), text) != current.end()) {
    message.set(std::string("Already got that one."));
    return;
  }
  message.set(std::nullopt);
  auto next = current;
  next.push_back(UnicodeText::graphemePrefix(text, longestSample));
  pastes.set(next);
  // Computed from all samples, not just the new one. The stage changes last, so pastes and chips
  // are filled when the read stage is announced.
  chips.set(FirstUseStyle::chips(next, userName));
  stage.set(Stage::read);
}

void FirstUseStyleModel::confirm() {
  if (pastes.get().empty() || !onFinish)
    return;
  // A copy: the handler clears `onFinish` while it runs.
  const Finish finish = onFinish;
  finish(FirstUseOutcome::ofPasted(pastes.get()));
}

// Keeps the samples, so the next paste adds to them.
void FirstUseStyleModel::addAnother() {
  message.set(std::nullopt);
  stage.set(Stage::ask);
}

void FirstUseStyleModel::showSamples() {
  stage.set(Stage::read);
}

void FirstUseStyleModel::choose(const FirstUseOutcome& outcome) {
  if (!onFinish)
    return;
  // Copied for the same reason as in confirm.
  const Finish finish = onFinish;
  finish(outcome);
}

// Only a count of 1 is singular, so none gives "From 0 samples".
std::string FirstUseStyleModel::readSubtitle() const {
  std::string word = "sample";
  if (kind == FirstUseStyle::PasteKind::email)
    word = "email";
  else if (kind == FirstUseStyle::PasteKind::message)
    word = "message";
  const size_t count = pastes.get().size();
  if (count == 1)
    return "From 1 " + word;
  return "From " + std::to_string(count) + " " + word + "s";
}

} // namespace orv
