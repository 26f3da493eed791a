/*
 * Looks a symbol up by name in a table of line outlines and strokes it in the middle of a box,
 * scaled from its 20-unit square to 1.2 times the point size. The table is built on first use and
 * then only read. A name that is not in it is passed on, with the same arguments, to SymbolGlyph.
 */
#include "app/onboarding/mockups/claude/views/ClaudeSymbol.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>
#include <string>

namespace orv {
namespace {

// Each outline on a 20-unit square, stroked; `fill` paths are filled as well.
struct ClaudeGlyph {
  QPainterPath stroke;
  QPainterPath fill;
};

// Each inner list becomes its own open subpath: its first point moves the pen and the later ones
// draw lines, so separate strokes of one symbol are never joined.
QPainterPath glyphLines(std::initializer_list<std::initializer_list<QPointF>> runs) {
  QPainterPath p;
  for (const auto& run : runs) {
    bool first = true;
    for (const QPointF& pt : run) {
      if (first)
        p.moveTo(pt);
      else
        p.lineTo(pt);
      first = false;
    }
  }
  return p;
}

// The lambda runs once, on the first call. std::less<> lets find and contains take a string_view
// without building a std::string.
const std::map<std::string, ClaudeGlyph, std::less<>>& claudeGlyphs() {
  static const std::map<std::string, ClaudeGlyph, std::less<>> glyphs = [] {
    std::map<std::string, ClaudeGlyph, std::less<>> g;
    {
      QPainterPath p;
      p.addRoundedRect(QRectF(2.5, 3.5, 15, 11), 4, 4);
      // The tail starts and ends at y 14.5, the bubble's lower edge (3.5 + 11), so it hangs from
      // the outline without a gap.
      p.addPath(glyphLines({{{5.5, 14.5}, {4, 18}, {9, 14.5}}}));
      g["bubble.left"].stroke = p;
    }
    g["chevron.left.forwardslash.chevron.right"].stroke = glyphLines(
        {{{6, 6}, {2, 10}, {6, 14}}, {{14, 6}, {18, 10}, {14, 14}}, {{11.5, 4}, {8.5, 16}}});
    {
      QPainterPath p;
      p.moveTo(2.5, 16);
      p.lineTo(2.5, 4.5);
      p.lineTo(8, 4.5);
      p.lineTo(10, 6.5);
      p.lineTo(17.5, 6.5);
      p.lineTo(17.5, 16);
      p.closeSubpath();
      g["folder"].stroke = p;
    }
    {
      QPainterPath p;
      // Both shapes are stroked and not filled, so the circle's edge stays visible where the
      // square overlaps it.
      p.addEllipse(QRectF(2.5, 7.5, 10, 10));
      p.addRoundedRect(QRectF(8.5, 2.5, 9, 9), 1.5, 1.5);
      g["square.on.circle"].stroke = p;
    }
    {
      QPainterPath p;
      p.addEllipse(QRectF(2.5, 2.5, 15, 15));
      p.addPath(glyphLines({{{10, 5.5}, {10, 10}, {13.5, 12}}}));
      g["clock"].stroke = p;
    }
    {
      QPainterPath p;
      p.addRoundedRect(QRectF(2.5, 6, 15, 10.5), 2, 2);
      p.addPath(glyphLines({{{7, 6}, {7, 3.5}, {13, 3.5}, {13, 6}}, {{2.5, 10.5}, {17.5, 10.5}}}));
      g["briefcase"].stroke = p;
    }
    g["pin"].stroke = glyphLines({{{7, 2.5}, {13, 2.5}},
                                  {{8, 2.5}, {8, 8}, {5, 11.5}, {15, 11.5}, {12, 8}, {12, 2.5}},
                                  {{10, 11.5}, {10, 18}}});
    {
      QPainterPath p = glyphLines({{{5, 3}, {5, 17}}, {{10, 3}, {10, 17}}, {{15, 3}, {15, 17}}});
      // The knobs are kept apart because they are filled as well as stroked; their centres lie on
      // the three rails at x 5, 10 and 15.
      QPainterPath knobs;
      knobs.addEllipse(QPointF(5, 12), 2, 2);
      knobs.addEllipse(QPointF(10, 7), 2, 2);
      knobs.addEllipse(QPointF(15, 13), 2, 2);
      g["slider.vertical.3"] = {p, knobs};
    }
    g["arrow.down.to.line"].stroke =
        glyphLines({{{10, 3}, {10, 13}}, {{5.5, 8.5}, {10, 13}, {14.5, 8.5}}, {{4, 17}, {16, 17}}});
    {
      QPainterPath p;
      p.addEllipse(QRectF(2.5, 2.5, 11, 11));
      // The circle has its centre at (8, 8) and radius 5.5; the handle starts about 5.66 from that
      // centre, so the stroke's own width closes the gap.
      p.addPath(glyphLines({{{12, 12}, {17.5, 17.5}}}));
      g["magnifyingglass"].stroke = p;
    }
    {
      QPainterPath p;
      p.addRoundedRect(QRectF(2, 3.5, 16, 13), 2.5, 2.5);
      p.addPath(glyphLines({{{7.5, 3.5}, {7.5, 16.5}}}));
      g["sidebar.left"].stroke = p;
    }
    g["waveform"].stroke = glyphLines({{{3, 8.5}, {3, 11.5}},
                                       {{6.5, 5.5}, {6.5, 14.5}},
                                       {{10, 2.5}, {10, 17.5}},
                                       {{13.5, 6}, {13.5, 14}},
                                       {{17, 8.5}, {17, 11.5}}});
    g["arrow.up"].stroke = glyphLines({{{10, 17}, {10, 3.5}}, {{4, 9.5}, {10, 3.5}, {16, 9.5}}});
    {
      QPainterPath p;
      p.addRoundedRect(QRectF(6.5, 2.5, 11, 12), 2, 2);
      p.addPath(glyphLines({{{4, 5.5}, {2.5, 5.5}, {2.5, 17.5}, {13, 17.5}, {13, 15.5}}}));
      g["doc.on.doc"].stroke = p;
    }
    {
      QPainterPath p;
      p.addRoundedRect(QRectF(2.5, 8.5, 3.5, 9), 1, 1);
      p.moveTo(6, 9);
      p.lineTo(9.5, 3.5);
      p.cubicTo(11.5, 2.5, 12.5, 4.5, 11.5, 8);
      p.lineTo(16, 8);
      p.cubicTo(17.5, 8, 18, 9.5, 17.5, 11);
      p.lineTo(15.5, 16);
      p.cubicTo(15, 17, 14.5, 17.5, 13.5, 17.5);
      p.lineTo(6, 17.5);
      g["hand.thumbsup"].stroke = p;
    }
    {
      QPainterPath p;
      p.moveTo(4.2, 7);
      // A negative sweep runs clockwise: from 150 degrees, near (3.9, 6.5), over the top and round
      // to (3.9, 13.5), leaving a 60-degree gap on the left. The arrowhead added next has its
      // corner at (4.2, 7), where the path began.
      p.arcTo(QRectF(3, 3, 14, 14), 150, -300);
      p.addPath(glyphLines({{{3.5, 2.5}, {4.2, 7}, {8.5, 6}}}));
      g["arrow.counterclockwise"].stroke = p;
    }
    return g;
  }();
  return glyphs;
}

} // namespace

bool ClaudeSymbol::isOwn(std::string_view name) {
  return claudeGlyphs().contains(name);
}

void ClaudeSymbol::draw(QPainter& p, std::string_view name, const QRectF& box, double points,
                        QFont::Weight weight, const QColor& color) {
  const auto found = claudeGlyphs().find(name);
  if (found == claudeGlyphs().end()) {
    SymbolGlyph::draw(p, name, box, points, weight, color);
    return;
  }
  // At 15 points the square is 18 wide and one outline unit is 0.9.
  const double side = points * 1.2;
  const double u = side / 20;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The translation comes before the scale, so the offset is still in the caller's units.
  p.translate(box.center() - QPointF(side / 2, side / 2));
  p.scale(u, u);
  // About a twelfth of the point size for regular lines, heavier for the heavier weights.
  const double width = weight >= QFont::Bold ? 2.1 : weight >= QFont::Medium ? 1.6 : 1.4;
  // The pen is scaled with the outline: 1.4 units at 15 points come out 1.26 wide.
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(found->second.stroke);
  if (!found->second.fill.isEmpty())
    p.fillPath(found->second.fill, color);
  p.restore();
}

} // namespace orv
