#pragma once

#include <QAbstractButton>

#include <functional>

namespace orv {

// The 24-point icon button in the recording header that opens the live meeting panel: a
// sidebar glyph, brighter while the pointer is over it. Tooltip and label "Show panel".
class LivePanelButton : public QAbstractButton {
public:
  explicit LivePanelButton(std::function<void()> action, QWidget* parent = nullptr);
  bool isHovered() const { return isHovered_; }
  QSize sizeHint() const override { return {24, 24}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  std::function<void()> action_;
  bool isHovered_ = false;
};

} // namespace orv
