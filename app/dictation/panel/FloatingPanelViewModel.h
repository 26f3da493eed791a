/*
 * Holds what a take's display shows as separately observable fields, plus helpers and queries for
 * the take's pending actions. Every Published field is built with the one shared objectWillChange,
 * so a view can listen there for a change to any of them, or to a single field for its new value.
 * Each write notifies on its own: an update that touches several fields is seen step by step, not
 * as one change.
 */
#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/destination/MeetingAction.h"
#include "app/dictation/panel/DestinationBadge.h"
#include "app/dictation/panel/FloatingPanelMode.h"
#include "app/dictation/panel/FloatingPanelState.h"
#include "app/dictation/panel/Published.h"
#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The published state of one dictation take, written by the take controller and rendered by the
// floating panel and the notch pill. Main thread only. `objectWillChange` fires before every
// field write, then the field's own `changed` with the new value.
class FloatingPanelViewModel {
public:
  FloatingPanelViewModel() = default;
  // Not copyable: the fields are wired to this object's own signal, and a memberwise copy would
  // not rewire them to the copy's.
  FloatingPanelViewModel(const FloatingPanelViewModel&) = delete;
  FloatingPanelViewModel& operator=(const FloatingPanelViewModel&) = delete;

  // Must stay declared before the fields: members are built in declaration order, and each field
  // takes this signal in its initialiser.
  Signal<> objectWillChange;

  // There is no idle phase, so a fresh model already reads as recording.
  Published<FloatingPanelState> state{objectWillChange, FloatingPanelState::recording};
  Published<std::string> finalTranscript{objectWillChange, ""};
  Published<bool> isExpanded{objectWillChange, false};
  Published<FloatingPanelMode> mode{objectWillChange, FloatingPanelMode::standard};
  Published<std::optional<NoteSourceContext>> target{objectWillChange, std::nullopt};
  Published<std::optional<DestinationBadge::Model>> destination{objectWillChange, std::nullopt};
  Published<std::optional<std::string>> matchAppLabel{objectWillChange, std::nullopt};
  // None and an empty draft are distinct here, unlike finalTranscript, where "" also stands for no
  // text yet.
  Published<std::optional<std::string>> draft{objectWillChange, std::nullopt};
  Published<std::optional<std::string>> styleQuestion{objectWillChange, std::nullopt};
  Published<std::optional<NoteSourceContext>> styleQuestionSource{objectWillChange, std::nullopt};
  Published<std::optional<PocketType>> suggestedPocket{objectWillChange, std::nullopt};
  Published<std::vector<PocketType>> styleChoices{objectWillChange, {}};
  Published<bool> isDrafting{objectWillChange, false};
  // A start moment, not the time left: a reader works out the remainder from the current time.
  Published<std::optional<WallTime>> draftCountdownStartedAt{objectWillChange, std::nullopt};
  Published<std::optional<std::string>> pastedLabel{objectWillChange, std::nullopt};
  Published<int> highlightedIndex{objectWillChange, 0};
  Published<bool> isFindingActions{objectWillChange, false};
  Published<std::vector<MeetingAction>> pendingActions{objectWillChange, {}};
  Published<std::optional<std::string>> expandedActionID{objectWillChange, std::nullopt};
  Published<int> focusedActionIndex{objectWillChange, 0};
  Published<std::optional<std::string>> actionOutcome{objectWillChange, std::nullopt};
  // Starts true while actionOutcome is none, so true alone does not mean that an action has run.
  Published<bool> actionSucceeded{objectWillChange, true};
  Published<bool> actionIsProvisional{objectWillChange, false};

  void clearActions();
  void showActions(std::vector<MeetingAction> actions, bool provisional);

  bool hasActionContent() const;
  bool hasPendingActions() const;
  std::optional<MeetingAction> focusedAction() const;
  std::optional<MeetingAction> expandedAction() const;
  int clampedFocusedIndex() const;
};

} // namespace orv
