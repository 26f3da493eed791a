// SVG path data to vector paths: the tokenizer's number rules, each command's reading (implicit
// repetition, relative points, reflected controls, closes followed by numbers, unknown letters),
// arcs turned into curves, fitting into a rectangle, and the cache of parsed paths.
#include <gtest/gtest.h>

#include "app/onboarding/mockups/views/GmailSVGShape.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace orv {
namespace {

using Tokens = std::vector<PathToken>;
PathToken num(double n) {
  return PathToken::number(n);
}
PathToken cmd(char c) {
  return PathToken::command(char32_t(c));
}

TEST(SvgPathTokens, NumbersRunTogetherAndBadOnesAreDropped) {
  const std::vector<std::pair<std::string, Tokens>> cases = {
      {"-.5.5", {num(-0.5), num(0.5)}},
      {"10-5", {num(10), num(-5)}},
      {"1e-5", {num(0.00001)}},
      {"3E+2,4", {num(300), num(4)}},
      {"+5", {num(5)}},
      {"1.5.5.5", {num(1.5), num(0.5), num(0.5)}},
      {"-", {}},
      {".", {}},
      {"1e", {}},
      {"M1,2\tL 3\n4z", {cmd('M'), num(1), num(2), cmd('L'), num(3), num(4), cmd('z')}},
      // A character that is neither letter, separator nor number is skipped on its own.
      {"#7", {num(7)}},
      {"a.996.996 0 0 0 0-1.41",
       {cmd('a'), num(0.996), num(0.996), num(0), num(0), num(0), num(0), num(-1.41)}},
  };
  for (const auto& [text, tokens] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(GmailSVGShape::tokenizePathData(text), tokens);
  }
}

TEST(SvgPathTokens, NumberTextIsReadWholeWithoutLocale) {
  EXPECT_EQ(GmailSVGShape::parseNumber("+2.5"), 2.5);
  EXPECT_EQ(GmailSVGShape::parseNumber("-0"), -0.0);
  EXPECT_EQ(GmailSVGShape::parseNumber(".5"), 0.5);
  EXPECT_EQ(GmailSVGShape::parseNumber("5."), 5.0);
  EXPECT_EQ(GmailSVGShape::parseNumber("1e999"), HUGE_VAL);
  EXPECT_EQ(GmailSVGShape::parseNumber("-1e-999"), -0.0);
  for (const char* bad : {"", "+", "+-1", "++1", " 1", "1 ", "1,5", "1e", "1.2.3", "e5"})
    EXPECT_EQ(GmailSVGShape::parseNumber(bad), std::nullopt) << bad;
}

// The path's elements as (type, x, y), for comparing with a path written by hand.
std::vector<std::tuple<int, double, double>> elementsOf(const QPainterPath& path) {
  std::vector<std::tuple<int, double, double>> out;
  for (int i = 0; i < path.elementCount(); ++i) {
    const auto e = path.elementAt(i);
    out.emplace_back(int(e.type), e.x, e.y);
  }
  return out;
}

TEST(SvgPathParsing, MenuIconMatchesThePathWrittenByHand) {
  QPainterPath expected;
  for (double y : {18.0, 13.0}) {
    expected.moveTo(3, y);
    expected.lineTo(21, y);
    expected.lineTo(21, y - 2);
    expected.lineTo(3, y - 2);
    expected.lineTo(3, y);
    expected.closeSubpath();
  }
  expected.moveTo(3, 6);
  expected.lineTo(3, 8);
  expected.lineTo(21, 8);
  expected.lineTo(21, 6);
  expected.lineTo(3, 6);
  expected.closeSubpath();
  EXPECT_EQ(
      elementsOf(GmailSVGShape::parsePathData("M3 18h18v-2H3v2zm0-5h18v-2H3v2zm0-7v2h18V6H3z")),
      elementsOf(expected));
}

TEST(SvgPathParsing, CommandRulesAgainstHandWrittenPaths) {
  struct ParseCase {
    const char* d;
    std::function<void(QPainterPath&)> build;
  };
  const std::vector<ParseCase> cases = {
      // Numbers before any command: an absolute move, then absolute lines.
      {"10 20 30 40", [](QPainterPath& p) { p.moveTo(10, 20), p.lineTo(30, 40); }},
      // After m further pairs are relative lines; after M absolute ones.
      {"m1 1 2 2", [](QPainterPath& p) { p.moveTo(1, 1), p.lineTo(3, 3); }},
      {"M1 1 2 2", [](QPainterPath& p) { p.moveTo(1, 1), p.lineTo(2, 2); }},
      // Numbers right after a close draw absolute lines from the subpath's start.
      {"m1 1 l4 0 z 7 7",
       [](QPainterPath& p) { p.moveTo(1, 1), p.lineTo(5, 1), p.closeSubpath(), p.lineTo(7, 7); }},
      {"M1 1 L5 1 Z 7 7",
       [](QPainterPath& p) { p.moveTo(1, 1), p.lineTo(5, 1), p.closeSubpath(), p.lineTo(7, 7); }},
      // S and T reflect only after their own kin; otherwise the current point is the control.
      {"M0 0 L10 0 S20 10 30 0",
       [](QPainterPath& p) { p.moveTo(0, 0), p.lineTo(10, 0), p.cubicTo(10, 0, 20, 10, 30, 0); }},
      {"M0 0 C0 10 10 10 10 0 s10 -10 20 0",
       [](QPainterPath& p) {
         p.moveTo(0, 0), p.cubicTo(0, 10, 10, 10, 10, 0), p.cubicTo(10, -10, 20, -10, 30, 0);
       }},
      {"M0 0 Q5 10 10 0 T20 0",
       [](QPainterPath& p) { p.moveTo(0, 0), p.quadTo(5, 10, 10, 0), p.quadTo(15, -10, 20, 0); }},
      {"M0 0 L10 0 t10 0",
       [](QPainterPath& p) { p.moveTo(0, 0), p.lineTo(10, 0), p.quadTo(10, 0, 20, 0); }},
      // Missing arguments read as 0; H and V relative to one axis each.
      {"M5 5 h2 v3 H1 V0 L",
       [](QPainterPath& p) {
         p.moveTo(5, 5), p.lineTo(7, 5), p.lineTo(7, 8), p.lineTo(1, 8), p.lineTo(1, 0),
             p.lineTo(0, 0);
       }},
      // An unknown letter swallows the token after it: here the M, and then its numbers.
      {"X M1 1 L2 2", [](QPainterPath& p) { p.lineTo(2, 2); }},
      {"M0 0 X 4 5 6 L2 2", [](QPainterPath& p) { p.moveTo(0, 0), p.lineTo(2, 2); }},
      // A zero radius, or an arc back to where it starts, is a straight line.
      {"M0 0 A0 5 0 0 1 10 0", [](QPainterPath& p) { p.moveTo(0, 0), p.lineTo(10, 0); }},
      {"M3 3 A5 5 0 0 1 3 3", [](QPainterPath& p) { p.moveTo(3, 3), p.lineTo(3, 3); }},
      {"", [](QPainterPath&) {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.d);
    QPainterPath expected;
    c.build(expected);
    EXPECT_EQ(elementsOf(GmailSVGShape::parsePathData(c.d)), elementsOf(expected));
  }
}

TEST(SvgPathArcs, ReadsItsArgumentsAndBendsTheRightWay) {
  // rx = ry = 0.996, both flags off, to (0, -1.41) relative: an arc of a circle whose centre is
  // 0.7035 from the chord, so it bows 0.996 - 0.7035 out to one side.
  const QPainterPath arc = GmailSVGShape::parsePathData("M0 0a.996.996 0 0 0 0-1.41");
  const auto last = arc.elementAt(arc.elementCount() - 1);
  EXPECT_DOUBLE_EQ(last.x, 0);
  EXPECT_DOUBLE_EQ(last.y, -1.41);
  EXPECT_TRUE(arc.elementAt(1).isCurveTo());
  const QRectF bounds = arc.boundingRect();
  EXPECT_NEAR(bounds.width(), 0.996 - std::sqrt(0.996 * 0.996 - 0.705 * 0.705), 1e-3);
  EXPECT_NEAR(bounds.height(), 1.41, 1e-9);
  // Sweep off turns through decreasing angles: from the chord's lower end up to its upper
  // end, the small arc bows to the right.
  EXPECT_NEAR(bounds.left(), 0, 1e-9);
  EXPECT_GT(bounds.right(), 0.29);

  // Radii too small for the chord grow until they just fit: a half ellipse, here a half
  // circle of radius 5 above the chord (sweep on turns through increasing angles).
  const QPainterPath half = GmailSVGShape::parsePathData("M0 0 A1 1 0 0 1 10 0");
  const QRectF hb = half.boundingRect();
  EXPECT_NEAR(hb.left(), 0, 1e-9);
  EXPECT_NEAR(hb.right(), 10, 1e-9);
  EXPECT_NEAR(hb.top(), -5, 0.01);
  EXPECT_NEAR(hb.bottom(), 0, 1e-9);
  EXPECT_NEAR(half.pointAtPercent(0.5).x(), 5, 0.01);
  EXPECT_NEAR(half.pointAtPercent(0.5).y(), -5, 0.01);

  // The large-arc flag takes the long way round; a rotated ellipse keeps its shape.
  const QPainterPath large = GmailSVGShape::parsePathData("M0 0 A5 5 0 1 0 5 5");
  EXPECT_NEAR(large.boundingRect().width(), 10, 0.01);
  const QPainterPath tilted = GmailSVGShape::parsePathData("M0 0 A2 1 90 1 1 0 0.001");
  EXPECT_NEAR(tilted.boundingRect().height(), 4, 0.01);
  EXPECT_NEAR(tilted.boundingRect().width(), 2, 0.01);
}

TEST(SvgPathArcs, VectorAngleIsSignedAndZeroForNoLength) {
  EXPECT_NEAR(GmailSVGShape::vectorAngle(1, 0, 0, 1), M_PI / 2, 1e-12);
  EXPECT_NEAR(GmailSVGShape::vectorAngle(1, 0, 0, -1), -M_PI / 2, 1e-12);
  EXPECT_NEAR(GmailSVGShape::vectorAngle(1, 0, -1, 0), M_PI, 1e-12);
  EXPECT_EQ(GmailSVGShape::vectorAngle(0, 0, 1, 0), 0);
}

TEST(SvgPathShape, FitsTheViewBoxIntoTheRectangleAxisByAxis) {
  const GmailSVGShape dot{"M12 12", QRectF(0, 0, 24, 24)};
  EXPECT_EQ(QPointF(dot.path(QRectF(10, 20, 16, 16)).elementAt(0)), QPointF(18, 28));
  EXPECT_EQ(QPointF(dot.path(QRectF(10, 20, 32, 16)).elementAt(0)), QPointF(26, 28));
  const GmailSVGShape offset{"M12 12", QRectF(4, 4, 16, 16)};
  EXPECT_EQ(QPointF(offset.path(QRectF(0, 0, 32, 32)).elementAt(0)), QPointF(16, 16));
}

TEST(SvgPathShape, ParsesEachTextOnce) {
  const std::string d = "M1 2 L3 4 (a text only this test uses)";
  const GmailSVGShape shape{d, QRectF(0, 0, 24, 24)};
  const std::size_t before = GmailSVGShape::pathCache().size();
  const QPainterPath first = shape.path(QRectF(0, 0, 24, 24));
  EXPECT_EQ(GmailSVGShape::pathCache().size(), before + 1);
  // Put something else in its place: a second draw takes the cached entry, not the text.
  QPainterPath marker;
  marker.moveTo(7, 7);
  GmailSVGShape::pathCache()[d] = marker;
  EXPECT_EQ(QPointF(shape.path(QRectF(0, 0, 48, 48)).elementAt(0)), QPointF(14, 14));
  EXPECT_EQ(GmailSVGShape::pathCache().size(), before + 1);
  EXPECT_EQ(&GmailSVGShape::cachedPath(d), &GmailSVGShape::cachedPath(d));
}

} // namespace
} // namespace orv
