#pragma once

#include <QColor>
#include <QFont>

namespace orv {

// The chat mock-up's dark theme, each colour made once on first use, and its fonts in design
// points.
struct WhatsAppPalette {
  static const QColor& canvas();     // #161717: canvas, chat list, pane header, composer bar
  static const QColor& raised();     // #1D1F1F: rail, day chips, message field
  static const QColor& separator();  // #2A2C2C
  static const QColor& selected();   // #2E3030: selected rail icon, dividers, active row
  static const QColor& outline();    // #3B3D3D: search and message field outlines
  static const QColor& text();       // #E9EDEF
  static const QColor& bubbleMeta(); // #E9EDEF at 0.6
  static const QColor& headerIcon(); // #D1D7DB
  static const QColor& railIcon();   // #AEBAC1
  static const QColor& secondary();  // #8696A0
  static const QColor& accent();     // #21C063
  static const QColor& onAccent();   // #111B21
  static const QColor& readTicks();  // #53BDEB
  static const QColor& missed();     // #F15C6D
  static const QColor& thread();     // #0B0C0C
  static const QColor& incoming();   // #242626
  static const QColor& outgoing();   // #144D37

  static QColor rgb(unsigned rgb, double opacity = 1);
  // The system font at `points` design points.
  static QFont font(double points, QFont::Weight weight = QFont::Normal);
};

} // namespace orv
