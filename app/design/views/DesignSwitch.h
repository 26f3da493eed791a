#pragma once

#include <QAbstractButton>

namespace orv {

// The on/off switch of every page: a rounded track, the accent when on and a mid grey when off
// (so an off switch reads on a white card as well as on a black one), with a white knob.
// Checkable; Space toggles it when it has the focus.
class DesignSwitch : public QAbstractButton {
  Q_OBJECT
public:
  explicit DesignSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {32, 18}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The track's colour for a state, in the appearance drawn now.
  static QColor trackColour(bool on);

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace orv
