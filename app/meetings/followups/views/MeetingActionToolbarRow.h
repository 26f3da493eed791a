#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "base/Binding.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;

namespace orv {

// The note toolbar's follow-up chips: one per action with a done mark once the runner has
// carried it out, and the bolt that reads the transcript again. A chip opens or closes its
// action's draft through `opened`; nothing is sent from here.
class MeetingActionToolbarRow : public QWidget {
public:
  using OpenedBinding = Binding<std::optional<std::string>>;

  MeetingActionToolbarRow(MeetingActionRunner& runner, OpenedBinding opened,
                          std::function<void()> onExtract, QWidget* parent = nullptr);
  ~MeetingActionToolbarRow() override;

  void setActions(std::vector<MeetingAction> actions);
  void setLoading(bool isLoading);
  const std::vector<MeetingAction>& actions() const { return actions_; }

  // The chips in order (objectName "chip:" + the action's id) and the find button
  // ("findFollowUps").
  std::vector<QAbstractButton*> chips() const;
  QAbstractButton* findButton() const { return find_; }
  // Whether the chip at `index` shows the done mark and the open highlight.
  bool chipShowsDone(std::size_t index) const;
  bool chipIsOpen(std::size_t index) const;

private:
  void rebuild();
  void refresh();
  void toggle(const std::string& id);

  MeetingActionRunner& runner_;
  OpenedBinding opened_;
  std::function<void()> onExtract_;
  std::vector<MeetingAction> actions_;
  bool isLoading_ = false;
  QHBoxLayout* layout_;
  std::vector<QAbstractButton*> chips_;
  QAbstractButton* find_;
  Signal<>::Connection runnerConnection_;
  Signal<>::Connection openedConnection_{};
};

} // namespace orv
