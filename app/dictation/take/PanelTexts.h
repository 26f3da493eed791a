#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"

#include <optional>
#include <set>
#include <string>

namespace orv {

// The words the floating panel shows and announces, from the take's model.
struct PanelTexts {
  // The name a status word uses for the destination: none without a target, with a style label,
  // or when the target is this application (`ownBundleId`); a browser's normalised host, else
  // the application name.
  static std::optional<std::string> destinationName(const FloatingPanelViewModel& model,
                                                    const std::optional<std::string>& ownBundleId);
  // "Listening", "Transcribing", "Ready to paste into X", "Pasted", "Cancelled"...
  static std::string statusLabel(FloatingPanelState state,
                                 const std::optional<std::string>& destinationName);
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
