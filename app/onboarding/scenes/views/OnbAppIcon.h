#pragma once

#include "app/onboarding/scenes/OnbAppIconKind.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace orv {

// Our own small application icon: a rounded tile (white for Gmail, green for WhatsApp) with
// its glyph (a red envelope, a white handset).
struct OnbAppIcon {
  using Kind = OnbAppIconKind;

  Kind kind = Kind::whatsapp;
  double size = 15;

  double cornerRadius() const { return 0.26 * size; }
  double glyphSize() const { return 0.55 * size; }
  QColor tileColor() const;
  QColor glyphColor() const;
  const char* glyph() const;
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
