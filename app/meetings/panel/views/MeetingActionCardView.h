#pragma once

#include "app/meetings/panel/MeetingInsightEdit.h"
#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "base/NotificationCenter.h"
#include "common/MeetingInsight.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orv {

class MeetingLiveModel;
class MeetingSymbolView;

// One action or decision: its kind icon, text (or the edit field), the Confirm, Edit and
// Dismiss buttons shown while hovered, and the chips (lock, "Updated", owner, due, topic and
// the evidence link). The border follows the status; a new card fades in with a glow.
class MeetingActionCardView : public MeetingPanelCard {
public:
  MeetingActionCardView(MeetingLiveModel& model, Clock& clock, NotificationCenter& center,
                        QWidget* parent = nullptr);

  void show(const MeetingInsight& insight);
  const MeetingInsight& insight() const { return insight_; }
  const MeetingInsightEdit& edit() const { return edit_; }
  // Whether the button group shows and takes clicks (hovered and not editing).
  bool showsButtons() const;
  QPushButton* button(const QString& tooltip) const; // "Confirm", "Edit", "Dismiss"
  QPushButton* evidenceLink() const { return evidence_; }
  QLineEdit* editField() const { return field_; }
  QStringList chipTexts() const;

  void beginEdit();
  void commitEdit();
  void cancelEdit();

private:
  void refreshButtons();
  void rebuildChips();

  MeetingLiveModel& model_;
  NotificationCenter& center_;
  MeetingInsight insight_;
  MeetingInsightEdit edit_;
  MeetingSymbolView* icon_;
  QLabel* text_;
  QLineEdit* field_;
  QWidget* buttons_;
  QPushButton* confirm_;
  QWidget* chips_;
  QPushButton* evidence_ = nullptr;
  bool shown_ = false;
};

} // namespace orv
