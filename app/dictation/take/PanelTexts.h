#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace orv {

// The words the floating panel shows and announces, from the take's model.
struct PanelTexts {
  // The summary line of a follow-up action card and how it is coloured.
  struct ActionSummary {
    enum class Tone { accent, warning, secondary };
    std::string text;
    Tone tone = Tone::secondary;
    bool cutInMiddle = false; // recipient lines keep both ends
    bool operator==(const ActionSummary&) const = default;
  };
  // A recipient look-up's one line, and whether it found an address.
  struct RecipientLine {
    std::string summary;
    bool hasEmail = false;
  };
  // A schedule look-up's label ("Fri 12 Dec 09:00") and whether no time was said.
  struct ScheduleLine {
    std::string label;
    bool isPlaceholder = false;
  };
  using ScheduleLookup = std::function<std::optional<ScheduleLine>(const MeetingAction&)>;
  using RecipientLookup = std::function<std::optional<RecipientLine>(const MeetingAction&)>;

  // Calendar and reminders actions: the schedule, with a note when no time was said.
  static std::optional<std::string> actionScheduleSummary(const MeetingAction& action,
                                                          const ScheduleLookup& schedule);
  // The schedule (accent), else a mail action's recipient (accent with an address, else the
  // warning colour), else who (secondary), else nothing.
  static std::optional<ActionSummary> actionSummary(const MeetingAction& action,
                                                    const ScheduleLookup& schedule,
                                                    const RecipientLookup& recipient);

  // The name a status word uses for the destination: none without a target, with a style label,
  // or when the target is this application (`ownBundleId`); a browser's normalised host, else
  // the application name.
  static std::optional<std::string> destinationName(const FloatingPanelViewModel& model,
                                                    const std::optional<std::string>& ownBundleId);
  // "Listening", "Transcribing", "Ready to paste into X", "Pasted", "Cancelled"...
  // A done take that was not pasted says where its text is: `copiedLabel` (the controller's,
  // which names the keys that paste it) or "Copied to the clipboard", "Saved in Notes".
  static std::string statusLabel(FloatingPanelState state,
                                 const std::optional<std::string>& destinationName,
                                 DeliveryOutcome delivery = DeliveryOutcome::pasted,
                                 const std::optional<std::string>& copiedLabel = std::nullopt);
  // Where a copied take's text is: "Copied: paste with <keys>" where the keys that paste it
  // into the window in front are known, else "Copied to the clipboard".
  static std::string copiedLabel(const std::optional<std::string>& pasteKeys);
  // The done state's one word: "Pasted", "Copied", "In Notes", "Asking".
  static std::string doneWord(DeliveryOutcome delivery);
  // The transcript card's text: the final text, else the live text, else a placeholder.
  static std::string displayText(const FloatingPanelViewModel& model,
                                 const std::string& liveTranscript);
  // "Check <device> is not muted, then press Fn to try again."
  static std::string noSpeechHint(const std::optional<std::string>& deviceName);
  // The quote trimmed; the title when the quote is blank.
  static std::string heardText(const MeetingAction& action);
  // "Draft", "Add" or "Do it".
  static std::string actionVerb(MeetingAction::App app);
  static bool isFocusedAction(const FloatingPanelViewModel& model, int index);
  // The follow-up badge: "3 follow-ups found", or "Follow-up" while only scanning.
  static std::string followUpBadgeLabel(const FloatingPanelViewModel& model);
  // "<Draft in Gmail>: <title>" (help) and the same with ". Heard: <quote>" (accessibility).
  static std::string followUpIconHelp(const MeetingAction& action);
  static std::string followUpIconLabel(const MeetingAction& action);
  // A style tile's help: "Rewrite for Gmail, Outlook", else "Rewrite in email style".
  static std::string styleTileHelp(PocketType style, const std::set<std::string>& connected);
  static std::string styleTileLabel(PocketType style, const FloatingPanelViewModel& model);
  // Suggested style given, or the first index of the style equals highlightedIndex.
  static bool isSuggestedTile(PocketType style, const FloatingPanelViewModel& model);
  static bool isHighlightedTile(PocketType style, const FloatingPanelViewModel& model);
};

} // namespace orv
