/*
 * Builds the card's texts as plain values: one function picks them by gate, the others wrap given
 * texts or return fixed ones. The aggregates are filled by position, so the order of the struct's
 * members matters, and a copy that leaves out the last text has no second button.
 */
#include "app/notices/DictationGateNoticeCopy.h"

#include "platform/hotkeys/HotkeyNames.h"

namespace orv {

std::optional<DictationGateNoticeCopy> DictationGateNoticeCopy::of(DictationGate gate) {
  switch (gate) {
  case DictationGate::signedOut:
    return DictationGateNoticeCopy{Sticker::note, "person.crop.circle", "Sign in to dictate",
                                   "Your notes and styles live in your account.", "Sign in"};
  case DictationGate::setupIncomplete:
    // The key's name is read at each call, so the text follows what HotkeyNames reports at that
    // moment.
    return DictationGateNoticeCopy{
        Sticker::list, "checklist", "Finish setup first",
        HotkeyNames::current().fn() + " goes live the moment onboarding is done.", "Open setup"};
  default:
    return std::nullopt;
  }
}

DictationGateNoticeCopy DictationGateNoticeCopy::noteWaits(std::string title, std::string detail) {
  return {Sticker::note, "exclamationmark.icloud", std::move(title), std::move(detail),
          "Open Orvindle"};
}

DictationGateNoticeCopy DictationGateNoticeCopy::notice(std::string title, std::string detail) {
  return {Sticker::note, "note.text", std::move(title), std::move(detail), "Open Orvindle"};
}

DictationGateNoticeCopy DictationGateNoticeCopy::mayNotHavePasted() {
  // Copy is the first action and Paste the other one; callbacks passed to showNotice must come in
  // that order.
  return {Sticker::note,
          "note.text",
          "May not have been pasted",
          "The last take's paste keys went as the shortcut was pressed again, and the field "
          "cannot be read to tell whether they pasted. Paste puts its words where you type, "
          "Copy puts them on the clipboard; they are in Notes too.",
          "Copy",
          "Paste"};
}

} // namespace orv
