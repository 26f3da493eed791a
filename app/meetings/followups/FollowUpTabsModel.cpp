/*
 * Keeps the open tabs and the identity of the one in front as two separately observed values.
 * Changes to the list are made on a copy that is then set whole. Because the two values are set
 * one after the other, the order of those steps decides what an observer can see in between.
 */
#include "app/meetings/followups/FollowUpTabsModel.h"

#include <algorithm>

namespace orv {

FollowUpTabsModel::FollowUpTabsModel(std::function<Draft(const MeetingAction&)> makeDraft)
    : makeDraft_(std::move(makeDraft)) {}

void FollowUpTabsModel::setNote(std::optional<int64_t> id, const std::string& title) {
  // An equal title is announced by hand, so showing the same note again still reaches the
  // observers.
  if (noteTitle.get() == title)
    noteTitle.changed.notify();
  else
    noteTitle.set(title);
  if (id == noteID_)
    return;
  noteID_ = id;
  tabs.set({});
  selected.set(std::nullopt);
}

void FollowUpTabsModel::open(const MeetingAction& action) {
  const std::string identity = action.id();
  const auto& open = tabs.get();
  const bool known = std::any_of(open.begin(), open.end(),
                                 [&](const Tab& tab) { return tab.identity() == identity; });
  if (!known) {
    auto next = open;
    next.push_back({action, makeDraft_ ? makeDraft_(action) : Draft{}});
    tabs.set(std::move(next));
  }
  // Selected after the list is set, so an observer of the selection finds the tab there.
  selected.set(identity);
}

void FollowUpTabsModel::close(const std::string& identity) {
  auto next = tabs.get();
  const auto it = std::find_if(next.begin(), next.end(),
                               [&](const Tab& tab) { return tab.identity() == identity; });
  if (it == next.end())
    return;
  const std::size_t at = std::size_t(it - next.begin());
  next.erase(it);
  const bool wasInFront = selected.get() == identity;
  std::optional<std::string> front = selected.get();
  // Closing B of A, B, C gives position 1, now C. Closing C gives 2, which is cut to 1, the new
  // last tab B.
  if (wasInFront)
    front =
        next.empty() ? std::nullopt : std::optional(next[std::min(at, next.size() - 1)].identity());
  // The new front is in both lists, so observers of either never see it name no tab.
  selected.set(front);
  tabs.set(std::move(next));
}

std::optional<std::size_t> FollowUpTabsModel::selectedIndex() const {
  if (!selected.get())
    return std::nullopt;
  const auto& open = tabs.get();
  for (std::size_t i = 0; i < open.size(); ++i)
    if (open[i].identity() == *selected.get())
      return i;
  return std::nullopt;
}

void FollowUpTabsModel::setDraft(const std::string& identity, const Draft& draft) {
  auto next = tabs.get();
  for (auto& tab : next)
    if (tab.identity() == identity)
      tab.draft = draft;
  tabs.set(std::move(next));
}

} // namespace orv
