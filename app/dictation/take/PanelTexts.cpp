/*
 * Turns the take's model, its panel state and its follow-up actions into the short strings that
 * the floating panel displays and announces. The functions are static and keep nothing between
 * calls, so the words follow from the arguments, the hotkey names and the helpers they ask.
 * Several build on each other: the status label falls back on the copied label, the icon label
 * extends the icon help, and an action's summary tries its schedule first. A missing value usually
 * picks a more general wording, or an empty optional where the caller must show nothing.
 */
#include "app/dictation/take/PanelTexts.h"

#include "app/dictation/destination/SourceContextStyle.h"
#include "base/TextTrimming.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <algorithm>

namespace orv {

std::optional<std::string>
PanelTexts::destinationName(const FloatingPanelViewModel& model,
                            const std::optional<std::string>& ownBundleId) {
  // The target test has to come first: the later `->` and `*` go through the Published wrapper
  // into the optional itself, which must hold a value by then.
  if (!model.target.get().has_value() || model.matchAppLabel.get().has_value() ||
      model.target->bundleIdentifier == ownBundleId)
    return std::nullopt;
  return shownSourceName(*model.target);
}

std::string PanelTexts::doneWord(DeliveryOutcome delivery) {
  switch (delivery) {
  case DeliveryOutcome::pasted:
    return "Pasted";
  case DeliveryOutcome::copied:
    return "Copied";
  case DeliveryOutcome::inNotes:
    return "In Notes";
  case DeliveryOutcome::waiting:
    return "Asking";
  }
  // Reached only by a value outside the listed enumerators. The switch has no default, so a
  // compiler can still warn when a new outcome is left out.
  return "Pasted";
}

std::string PanelTexts::copiedLabel(const std::optional<std::string>& pasteKeys) {
  return pasteKeys ? "Copied: paste with " + *pasteKeys : std::string("Copied to the clipboard");
}

std::string PanelTexts::statusLabel(FloatingPanelState state,
                                    const std::optional<std::string>& destinationName,
                                    DeliveryOutcome delivery,
                                    const std::optional<std::string>& copiedLabel) {
  // Deliveries other than a paste are settled here, before the state switch, so the done case
  // further down only ever words a real paste. With done and copied and no label given, the result
  // is "Copied to the clipboard"; in any other state the delivery is ignored.
  if (state == FloatingPanelState::done && delivery != DeliveryOutcome::pasted) {
    if (delivery == DeliveryOutcome::copied)
      return copiedLabel.value_or(PanelTexts::copiedLabel(std::nullopt));
    if (delivery == DeliveryOutcome::inNotes)
      return "Saved in Notes";
    // What is left at this point is the waiting outcome.
    return "Asking the desktop";
  }
  switch (state) {
  case FloatingPanelState::recording:
    return "Listening";
  case FloatingPanelState::processing:
    return "Transcribing";
  case FloatingPanelState::reviewing:
    return destinationName ? "Ready to paste into " + *destinationName : "Ready to paste";
  case FloatingPanelState::done:
    return destinationName ? "Pasted into " + *destinationName : "Pasted";
  case FloatingPanelState::cancelled:
    return "Cancelled";
  case FloatingPanelState::error:
  case FloatingPanelState::noSpeech: // the sections never see it; its own card speaks for it
    return "Couldn't transcribe";
  }
  return "";
}

std::string PanelTexts::displayText(const FloatingPanelViewModel& model,
                                    const std::string& liveTranscript) {
  // An error's own text beats any transcript. An error without text falls through, so words
  // already heard stay on show.
  if (model.state == FloatingPanelState::error && model.errorText.get())
    return *model.errorText.get();
  // The final text is tested before the live one, so a late partial cannot replace it.
  if (!model.finalTranscript->empty())
    return model.finalTranscript;
  if (!liveTranscript.empty())
    return liveTranscript;
  return model.state == FloatingPanelState::processing ? "Finishing your transcript\u2026"
                                                       : "Listening\u2026";
}

std::string PanelTexts::noSpeechHint(const std::optional<std::string>& deviceName) {
  // The fallback brings its own article, so both forms fit between "Check" and the comma.
  const std::string middle = deviceName ? *deviceName + " is not muted" : "the mic is not muted";
  return "Check " + middle + ", then press " + HotkeyNames::current().fn() + " to try again.";
}

std::string PanelTexts::heardText(const MeetingAction& action) {
  std::string quote = TextTrimming::trimmed(action.quote);
  return quote.empty() ? action.title : quote;
}

std::string PanelTexts::actionVerb(MeetingAction::App app) {
  using App = MeetingAction::App;
  if (app == App::gmail || app == App::outlook)
    return "Draft";
  if (app == App::calendar || app == App::reminders)
    return "Add";
  return "Do it";
}

bool PanelTexts::isFocusedAction(const FloatingPanelViewModel& model, int index) {
  // A provisional action never counts as focused, and neither does any index while no card is
  // expanded, even if it equals focusedActionIndex.
  return !model.actionIsProvisional && model.expandedActionID.get().has_value() &&
         index == model.focusedActionIndex;
}

std::string PanelTexts::followUpBadgeLabel(const FloatingPanelViewModel& model) {
  if (model.pendingActions->empty())
    return "Follow-up";
  return std::to_string(model.pendingActions->size()) + " follow-ups found";
}

std::string PanelTexts::followUpIconHelp(const MeetingAction& action) {
  return MeetingAction::actionTitle(action.app) + ": " + action.title;
}

std::string PanelTexts::followUpIconLabel(const MeetingAction& action) {
  return followUpIconHelp(action) + ". Heard: " + heardText(action);
}

std::string PanelTexts::styleTileHelp(PocketType style, const std::set<std::string>& connected) {
  const auto apps = followUpApps(style, connected);
  if (apps.empty()) {
    std::string name = displayName(style);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return "Rewrite in " + name + " style";
  }
  std::string help = "Rewrite for ";
  for (size_t i = 0; i < apps.size(); ++i)
    help += (i ? ", " : "") + MeetingAction::displayName(apps[i]);
  return help;
}

bool PanelTexts::isSuggestedTile(PocketType style, const FloatingPanelViewModel& model) {
  return model.suggestedPocket.get() == style;
}

bool PanelTexts::isHighlightedTile(PocketType style, const FloatingPanelViewModel& model) {
  const auto& choices = model.styleChoices.get();
  // The position comes from the first match. With choices {A, B, A} and highlightedIndex 2, asking
  // about A finds 0 and answers false; a style that is not among the choices is never highlighted.
  const auto it = std::find(choices.begin(), choices.end(), style);
  return it != choices.end() && int(it - choices.begin()) == model.highlightedIndex;
}

std::string PanelTexts::styleTileLabel(PocketType style, const FloatingPanelViewModel& model) {
  return displayName(style) + (isSuggestedTile(style, model) ? ", suggested" : "");
}

std::optional<std::string> PanelTexts::actionScheduleSummary(const MeetingAction& action,
                                                             const ScheduleLookup& schedule) {
  using App = MeetingAction::App;
  // The look-up is tested before it is called, because calling an empty std::function throws.
  // Other apps return here without running it.
  if ((action.app != App::calendar && action.app != App::reminders) || !schedule)
    return std::nullopt;
  const auto line = schedule(action);
  if (!line)
    return std::nullopt;
  return line->isPlaceholder ? line->label + " \u00B7 no time said, you will need to move it"
                             : line->label;
}

std::optional<PanelTexts::ActionSummary>
PanelTexts::actionSummary(const MeetingAction& action, const ScheduleLookup& schedule,
                          const RecipientLookup& recipient) {
  using Tone = ActionSummary::Tone;
  // The order sets the priority, and each miss moves on to the next source. A calendar action
  // without a schedule line, or a mail action whose recipient is not found, can still show who it
  // concerns.
  if (auto when = actionScheduleSummary(action, schedule))
    return ActionSummary{*when, Tone::accent};
  const bool mail =
      action.app == MeetingAction::App::gmail || action.app == MeetingAction::App::outlook;
  if (mail && recipient) {
    // The trailing true is cutInMiddle, set for recipient lines alone.
    if (auto line = recipient(action))
      return ActionSummary{line->summary, line->hasEmail ? Tone::accent : Tone::warning, true};
  }
  if (!action.who.empty())
    return ActionSummary{action.who, Tone::secondary};
  return std::nullopt;
}

} // namespace orv
