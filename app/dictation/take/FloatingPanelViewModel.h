#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/destination/MeetingAction.h"
#include "app/dictation/take/DeliveryOutcome.h"
#include "app/dictation/take/DestinationBadge.h"
#include "app/dictation/take/FloatingPanelMode.h"
#include "app/dictation/take/FloatingPanelState.h"
#include "app/dictation/take/Published.h"
#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The published state of one dictation take, written by the take controller and rendered by the
// floating panel and the notch pill. Main thread only. `objectWillChange` fires before every
// field write, then the field's own `changed` with the new value, then the model's `changed`.
class FloatingPanelViewModel {
public:
  FloatingPanelViewModel() = default;
  FloatingPanelViewModel(const FloatingPanelViewModel&) = delete;
  FloatingPanelViewModel& operator=(const FloatingPanelViewModel&) = delete;

  Signal<> objectWillChange;
  // After every field write; writers that change several fields may also notify it once more
  // when the whole operation is done.
  Signal<> changed;

  Published<FloatingPanelState> state{objectWillChange, changed, FloatingPanelState::recording};
  Published<std::string> finalTranscript{objectWillChange, changed, ""};
  Published<bool> isExpanded{objectWillChange, changed, false};
  Published<FloatingPanelMode> mode{objectWillChange, changed, FloatingPanelMode::standard};
  Published<std::optional<NoteSourceContext>> target{objectWillChange, changed, std::nullopt};
  Published<std::optional<DestinationBadge::Model>> destination{objectWillChange, changed,
                                                                std::nullopt};
  Published<std::optional<std::string>> matchAppLabel{objectWillChange, changed, std::nullopt};
  Published<std::optional<std::string>> draft{objectWillChange, changed, std::nullopt};
  Published<std::optional<std::string>> styleQuestion{objectWillChange, changed, std::nullopt};
  Published<std::optional<NoteSourceContext>> styleQuestionSource{objectWillChange, changed,
                                                                  std::nullopt};
  Published<std::optional<PocketType>> suggestedPocket{objectWillChange, changed, std::nullopt};
  Published<std::vector<PocketType>> styleChoices{objectWillChange, changed, {}};
  Published<bool> isDrafting{objectWillChange, changed, false};
  Published<std::optional<WallTime>> draftCountdownStartedAt{objectWillChange, changed,
                                                             std::nullopt};
  Published<std::optional<std::string>> pastedLabel{objectWillChange, changed, std::nullopt};
  // Where the delivered text got to; the done state says "Pasted" only for `pasted`.
  Published<DeliveryOutcome> delivery{objectWillChange, changed, DeliveryOutcome::pasted};
  Published<int> highlightedIndex{objectWillChange, changed, 0};
  Published<bool> isFindingActions{objectWillChange, changed, false};
  Published<std::vector<MeetingAction>> pendingActions{objectWillChange, changed, {}};
  Published<std::optional<std::string>> expandedActionID{objectWillChange, changed, std::nullopt};
  Published<int> focusedActionIndex{objectWillChange, changed, 0};
  Published<std::optional<std::string>> actionOutcome{objectWillChange, changed, std::nullopt};
  Published<bool> actionSucceeded{objectWillChange, changed, true};
  Published<bool> actionIsProvisional{objectWillChange, changed, false};
  // Why a press for a new take did not start one (the text of this take is still being made).
  Published<std::optional<std::string>> pressNotice{objectWillChange, changed, std::nullopt};
  // What the error card says of its take in place of a transcript; none: the card shows the
  // live text it had.
  Published<std::optional<std::string>> errorText{objectWillChange, changed, std::nullopt};

  void clearActions();
  void showActions(std::vector<MeetingAction> actions, bool provisional);

  bool hasActionContent() const;
  bool hasPendingActions() const;
  std::optional<MeetingAction> focusedAction() const;
  std::optional<MeetingAction> expandedAction() const;
  int clampedFocusedIndex() const;
};

} // namespace orv
