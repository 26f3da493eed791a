#pragma once

#include "app/meetings/followups/FollowUpTabsModel.h"
#include "base/Signal.h"

#include <QScrollArea>

#include <vector>

class QHBoxLayout;
class QAbstractButton;

namespace orv {

// The note's chip and one chip per open follow-up tab, in a row that scrolls sideways; the
// chip in front is filled and outlined. A tab chip selects its tab and has a close button.
class FollowUpTabBar : public QScrollArea {
public:
  FollowUpTabBar(FollowUpTabsModel& model, int chipHeight, int labelWidth,
                 QWidget* parent = nullptr);
  ~FollowUpTabBar() override;

  // The chips' buttons by objectName: "noteChip", "tab:<identity>", "close:<identity>".
  QAbstractButton* button(const QString& objectName) const;
  // The identities of the shown tab chips, in order.
  std::vector<std::string> shownTabs() const;

private:
  void rebuild();

  FollowUpTabsModel& model_;
  int chipHeight_;
  int labelWidth_;
  QWidget* row_;
  QHBoxLayout* layout_;
  std::vector<std::pair<Signal<>*, Signal<>::Connection>> connections_;
};

} // namespace orv
