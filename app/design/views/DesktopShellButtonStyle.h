#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The one button look of the main window's shell: the accent wash marks the selected item, a
// soft fill shows a press, a 2-point ring shows keyboard focus and a disabled button is drawn at
// half opacity. It adds no size or padding: the label brings its own.
struct DesktopShellButtonStyle {
  bool selected = false;

  static constexpr double cornerRadius = 10;

  // The fill behind the label; transparent when the button is neither selected nor pressed.
  QColor backgroundColor(bool pressed) const;
  // The label's default text and symbol colour.
  QColor labelColor() const;
  // The focus ring's colour; transparent without focus.
  QColor focusColor(bool focused) const;
  double opacity(bool enabled) const { return enabled ? 1.0 : 0.5; }

  void paintBackground(QPainter& painter, const QRectF& bounds, bool pressed) const;
  void paintFocusRing(QPainter& painter, const QRectF& bounds, bool focused) const;
};

} // namespace orv
