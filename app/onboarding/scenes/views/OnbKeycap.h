#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <string>

class QPainter;

namespace orv {

class HotkeyNames;

// A drawn keyboard key, 56 × 46 (76 wide when `wide`): a dark face with the glyph at the upper
// right and the legend at the lower left over a black side; pressed it sinks 3 points, shrinks
// a little and glows in the accent; lit its face is the accent. The command and globe glyphs are
// our own outlines.
struct OnbKeycap {
  // What the key looks like for a press and a light between 0 (up, dark) and 1.
  struct Look {
    double liveMix = 0; // 0: the dark gradient face; 1: the accent face
    QColor border;      // 1.2-point inner line
    QColor ink;         // legend and glyph
    double glowOpacity; // the accent's shadow, radius 8
    double baseOffset;  // the side below the face
    double keyOffset;   // the whole key moved down
    double scale;       // about its centre
  };

  QString label;
  std::string glyph;
  bool down = false;
  bool live = false;
  bool wide = false;
  QColor lime;

  static constexpr double height = 46;
  double width() const { return wide ? 76 : 56; }
  Look look() const { return look(down ? 1 : 0, live ? 1 : 0); }
  Look look(double pressed, double lit) const;
  // Draws the key in its layout frame at `topLeft` (the side and glow reach beyond it).
  void paint(QPainter& painter, QPointF topLeft) const { paint(painter, topLeft, look()); }
  void paint(QPainter& painter, QPointF topLeft, const Look& look) const;
  // The key the hot keys use as Fn, with its name: the keyboard's own Fn key carries the globe;
  // another key (Right Ctrl) is drawn wide with its name alone.
  static OnbKeycap hotkey(const HotkeyNames& keys, bool down, bool live, const QColor& lime);
  // The command key's four-looped glyph in `box`.
  static void paintCommandGlyph(QPainter& painter, const QRectF& box, const QColor& color);
};

} // namespace orv
