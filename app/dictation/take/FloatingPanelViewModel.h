#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/destination/MeetingAction.h"
#include "app/dictation/take/DestinationBadge.h"
#include "app/dictation/take/FloatingPanelMode.h"
#include "app/dictation/take/FloatingPanelState.h"
#include "base/Clock.h"
#include "base/Signal.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The published state of one take that the floating panel and the notch pill render. Main
// thread only. Writers change the fields and then call changed.notify() once per operation;
// the views write only isExpanded, expandedActionID and focusedActionIndex.
struct FloatingPanelViewModel {
  FloatingPanelState state = FloatingPanelState::recording;
  std::string finalTranscript;
  bool isExpanded = false;
  FloatingPanelMode mode = FloatingPanelMode::standard;
  std::optional<NoteSourceContext> target;
  std::optional<DestinationBadge::Model> destination;
  std::optional<std::string> matchAppLabel;
  std::optional<std::string> draft;
  std::optional<std::string> styleQuestion;
  std::optional<NoteSourceContext> styleQuestionSource;
  std::optional<PocketType> suggestedPocket;
  std::vector<PocketType> styleChoices;
  bool isDrafting = false;
  std::optional<WallTime> draftCountdownStartedAt;
  std::optional<std::string> pastedLabel;
  int highlightedIndex = 0;
  bool isFindingActions = false;
  std::vector<MeetingAction> pendingActions;
  std::optional<std::string> expandedActionID;
  int focusedActionIndex = 0;
  std::optional<std::string> actionOutcome;
  bool actionSucceeded = true;
  bool actionIsProvisional = false;

  Signal<> changed;

  void clearActions();
  void showActions(std::vector<MeetingAction> actions, bool provisional);

  bool hasActionContent() const;
  bool hasPendingActions() const;
  std::optional<MeetingAction> focusedAction() const;
  std::optional<MeetingAction> expandedAction() const;
  int clampedFocusedIndex() const;
};

} // namespace orv
