#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "base/ObservedValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The follow-up actions opened beside the note on screen, each a tab holding its own draft so
// edits survive switching, and which tab is in front (none: the note itself). Nothing is kept
// when another note opens. Main thread only.
class FollowUpTabsModel {
public:
  using Draft = MeetingActionRunner::Draft;
  // A tab's identity is its action's id (title then quote): twins share one tab.
  struct Tab {
    MeetingAction action;
    Draft draft;
    std::string identity() const { return action.id(); }
    bool operator==(const Tab&) const = default;
  };

  // `makeDraft` gives a newly opened action its draft (the runner's, slot from now).
  explicit FollowUpTabsModel(std::function<Draft(const MeetingAction&)> makeDraft);

  ObservedValue<std::vector<Tab>> tabs;
  ObservedValue<std::optional<std::string>> selected;
  ObservedValue<std::string> noteTitle;
  const std::optional<int64_t>& noteID() const { return noteID_; }

  // The note on screen: the title always (announced even when unchanged); another id drops
  // every tab and brings the note to the front.
  void setNote(std::optional<int64_t> id, const std::string& title);
  // Brings the action's tab to the front, opening it with a fresh draft when there is none.
  void open(const MeetingAction& action);
  // Closes the tab; when it was in front, the tab that moves into its place (or the new last)
  // comes forward, or the note when none is left. An unknown identity changes nothing.
  void close(const std::string& identity);
  // The position of the tab in front; none for the note or when `selected` names no tab.
  std::optional<std::size_t> selectedIndex() const;
  // The action screen's edits of a tab's draft.
  void setDraft(const std::string& identity, const Draft& draft);

private:
  std::function<Draft(const MeetingAction&)> makeDraft_;
  std::optional<int64_t> noteID_;
};

} // namespace orv
