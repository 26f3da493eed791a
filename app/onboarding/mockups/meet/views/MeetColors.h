/*
 * Gives the call's painters their colours from one place, each built on demand from a 24-bit hex
 * value. Nothing is stored, so a caller gets its own QColor and may change it freely.
 */
#pragma once

#include <QColor>

namespace orv {

// The video-call palette shared by the stage, the notes card and the control bar.
struct MeetColors {
  // Takes the bytes as red, green, blue: 0x8AB4F8 becomes 138, 180, 248. Bits above the lowest 24
  // are masked off, so transparency must come through `opacity`, from 0 to 1, and not through a
  // leading alpha byte.
  static QColor rgb(unsigned rgb, double opacity = 1) {
    QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    c.setAlphaF(float(opacity));
    return c;
  }
  static QColor page() { return rgb(0x131314); }
  static QColor foreground() { return rgb(0xE3E3E3); }
  static QColor divider() { return rgb(0x8E918F); }
  static QColor infoSymbol() { return rgb(0xC4C7C5); }
  static QColor chip() { return rgb(0x282A2C); }
  static QColor tileTop() { return rgb(0x44484C); }
  static QColor tile() { return rgb(0x3C4043); }
  static QColor guestAvatar() { return rgb(0x8E5B3A); }
  static QColor selfAvatar() { return rgb(0x1E8E3E); }
  static QColor speaking() { return rgb(0x8AB4F8); }
  static QColor accent() { return rgb(0x0B57D0); }
  static QColor mutedBadge() { return rgb(0x202124, 0.6); }
  static QColor white(double opacity = 1) { return rgb(0xFFFFFF, opacity); }
  // Opacity has no default here, unlike in `white`, so callers have to choose one.
  static QColor black(double opacity) { return rgb(0, opacity); }
  // The notes card.
  static QColor cardText() { return rgb(0x1F1F1F); }
  static QColor cardSecondary() { return rgb(0x444746); }
  static QColor cardChip() { return rgb(0xF0F4F9); }
  static QColor checkbox() { return rgb(0x747775); }
  static QColor markSquare() { return rgb(0x0F0F12); }
  static QColor markBars() { return rgb(0xBEF264); }
  // The control bar.
  static QColor barGroup() { return rgb(0x1E1F20); }
  static QColor barButton() { return rgb(0x333537); }
  static QColor leave() { return rgb(0xDC362E); }
};

} // namespace orv
