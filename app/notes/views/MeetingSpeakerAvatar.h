#pragma once

#include "app/meetings/MeetingParagraph.h"

#include <QWidget>

#include <functional>
#include <string>

class QVariantAnimation;

namespace orv {

// A speaker's disc in the side's colour with the name's initials, or the person symbol while
// the side has no name of its own. Grows a little under the pointer; a click calls `onTap`.
// Hidden from accessibility: the label beside it carries the name.
class MeetingSpeakerAvatar : public QWidget {
public:
  MeetingSpeakerAvatar(int size, QWidget* parent = nullptr);

  void show(MeetingParagraph::Side side, const std::string& name, bool isNamed);
  // The initials drawn, empty while the symbol is drawn.
  QString drawnInitials() const;
  QColor fill() const;
  bool isHovered() const { return hovered_; }
  double scale() const { return scale_; }

  std::function<void()> onTap;

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void hover(bool on);

  int size_;
  MeetingParagraph::Side side_ = MeetingParagraph::Side::them;
  std::string name_;
  bool isNamed_ = false;
  bool hovered_ = false;
  double scale_ = 1;
  QVariantAnimation* grow_;
};

} // namespace orv
