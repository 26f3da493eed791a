/*
 * Turns SVG path text into a QPainterPath and fits it from its view box into a rectangle. The text
 * is first split into command and number tokens; the parser then walks these, keeping the current
 * point, the subpath's start and the last control points. Parsed paths are cached by their text,
 * so drawing a shape again costs a lookup and a transform. Malformed text raises no error: what
 * cannot be read is skipped and the rest is still drawn.
 */
#include "app/onboarding/mockups/views/GmailSVGShape.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"

#include <QCoreApplication>
#include <QThread>
#include <QTransform>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace orv {
namespace {

// A character here is a whole grapheme that may hold several bytes, so the size is checked before
// its first byte is compared.
bool isSvgCharacter(std::string_view character, char c) {
  return character.size() == 1 && character[0] == c;
}

// Reads the tokens as SVG does: commands, then their arguments, a number missing where one is
// due counting as 0.
class SvgPathParser {
public:
  explicit SvgPathParser(std::vector<PathToken> tokens) : tokens_(std::move(tokens)) {}

  QPainterPath run() {
    while (at_ < tokens_.size()) {
      // Without a new letter the last command repeats, so "L 1 1 2 2" draws two lines. Every pass
      // uses up at least one token, which is what ends the loop.
      if (tokens_[at_].isCommand())
        command_ = tokens_[at_++].letter();
      step();
      previous_ = command_;
      if ((command_ == U'Z' || command_ == U'z') && at_ < tokens_.size() && tokens_[at_].isNumber())
        command_ = U'L'; // numbers after a close draw absolute lines
    }
    return std::move(path_);
  }

private:
  double number() {
    // A command token is left in place: "L 5 Z" draws to (5, 0) and then still closes.
    if (at_ < tokens_.size() && tokens_[at_].isNumber())
      return tokens_[at_++].numberValue();
    return 0;
  }
  QPointF point(bool relative) {
    // Separate statements fix the order of reading; as two constructor arguments, y could be read
    // before x.
    const double x = number();
    const double y = number();
    return relative ? current_ + QPointF(x, y) : QPointF(x, y);
  }
  static char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
  bool previousWas(char32_t a, char32_t b) const {
    const char32_t p = upper(previous_);
    return p == a || p == b;
  }

  void step() {
    const bool rel = command_ >= U'a' && command_ <= U'z';
    switch (upper(command_)) {
    case U'M':
      current_ = start_ = point(rel);
      path_.moveTo(current_);
      // Further pairs after a move are lines, relative if the move was: "m 1 1 2 2" moves to (1,
      // 1) and draws to (3, 3).
      command_ = rel ? U'l' : U'L';
      break;
    case U'L':
      lineTo(point(rel));
      break;
    case U'H':
      lineTo({number() + (rel ? current_.x() : 0), current_.y()});
      break;
    case U'V':
      lineTo({current_.x(), number() + (rel ? current_.y() : 0)});
      break;
    case U'C': {
      // All three points are offsets from the same current point, which moves only once they have
      // been read.
      const QPointF c1 = point(rel), c2 = point(rel), end = point(rel);
      cubicTo(c1, c2, end);
      break;
    }
    case U'S': {
      // The first control point mirrors the last one about the current point: (8, 3) about (10, 0)
      // gives (12, -3). `cubic_` keeps its value through other commands, so the mirror applies
      // only straight after a cubic.
      const QPointF c1 = previousWas(U'C', U'S') ? 2 * current_ - cubic_ : current_;
      const QPointF c2 = point(rel), end = point(rel);
      cubicTo(c1, c2, end);
      break;
    }
    case U'Q': {
      quad_ = point(rel);
      quadTo(point(rel));
      break;
    }
    case U'T':
      // The mirrored point is stored as well, so a run of T commands keeps mirroring from one to
      // the next.
      quad_ = previousWas(U'Q', U'T') ? 2 * current_ - quad_ : current_;
      quadTo(point(rel));
      break;
    case U'A':
      arc(rel);
      break;
    case U'Z':
      path_.closeSubpath();
      current_ = start_;
      break;
    default:
      if (at_ < tokens_.size()) // an unknown command swallows the token after it
        ++at_;
      break;
    }
  }

  void lineTo(QPointF p) {
    path_.lineTo(p);
    current_ = p;
  }
  void cubicTo(QPointF c1, QPointF c2, QPointF end) {
    path_.cubicTo(c1, c2, end);
    cubic_ = c2;
    current_ = end;
  }
  // The control point is taken from `quad_`, which has to be set before the call.
  void quadTo(QPointF end) {
    path_.quadTo(quad_, end);
    current_ = end;
  }

  // Changes the arc from its end points to a centre and angles. Half the chord is turned into the
  // ellipse's own axes, the centre is found there and turned back, and the arc is then drawn on a
  // unit circle that `unit` maps onto the ellipse.
  void arc(bool rel) {
    double rx = number(), ry = number();
    const double rotation = number();
    const bool large = number() != 0, sweep = number() != 0;
    const QPointF end = point(rel);
    const QPointF from = current_;
    // These cases would divide by zero below, by a radius or by the chord's length.
    if (rx == 0 || ry == 0 || (end.x() == from.x() && end.y() == from.y())) {
      lineTo(end);
      return;
    }
    rx = std::abs(rx);
    ry = std::abs(ry);
    const double phi = rotation * M_PI / 180, cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x() - end.x()) / 2, dy = (from.y() - end.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy, y1 = cosPhi * dy - sinPhi * dx;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) { // too small for the chord: grow until it just fits
      rx *= std::sqrt(lambda);
      ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    // For radius 5 and a chord of 6 along x, this is sqrt((625 - 225) / 225) = 4/3, which puts the
    // centre 4 from the chord. After the radii have grown the numerator is about zero, and
    // rounding may take it below; the max keeps the root from becoming NaN.
    double c = std::sqrt(std::max(0.0, (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) /
                                           (rx2 * y1 * y1 + ry2 * x1 * x1)));
    // Two centres fit, one on each side of the chord, and the two flags together pick one.
    if (large == sweep)
      c = -c;
    const double cx1 = c * rx * y1 / ry, cy1 = -c * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + end.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + end.y()) / 2;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    const double theta = GmailSVGShape::vectorAngle(1, 0, ux, uy);
    double delta = GmailSVGShape::vectorAngle(ux, uy, vx, vy);
    // The angle comes back between minus and plus half a turn, while `sweep` fixes the direction:
    // -90 degrees with `sweep` set becomes 270.
    if (!sweep && delta > 0)
      delta -= 2 * M_PI;
    else if (sweep && delta < 0)
      delta += 2 * M_PI;
    QTransform unit;
    unit.translate(cx, cy);
    unit.rotateRadians(phi);
    unit.scale(rx, ry);
    unitArc(unit, theta, delta, end);
  }

  // The unit circle's arc from `theta` turning by `delta`, as cubics of at most a quarter
  // turn each, mapped through `unit`; the last one ends exactly on `end`.
  void unitArc(const QTransform& unit, double theta, double delta, QPointF end) {
    // The small subtraction keeps a half turn that rounding made slightly too long at two segments
    // instead of three.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // This length makes a cubic follow a circle closely, about 0.5523 for a quarter turn. It takes
    // the sign of `step`, so turns in either direction work.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = theta;
    for (int i = 0; i < segments; ++i) {
      const double b = a + step;
      const QPointF c1(std::cos(a) - k * std::sin(a), std::sin(a) + k * std::cos(a));
      const QPointF c2(std::cos(b) + k * std::sin(b), std::sin(b) - k * std::cos(b));
      const QPointF to = i + 1 == segments ? end : unit.map(QPointF(std::cos(b), std::sin(b)));
      path_.cubicTo(unit.map(c1), unit.map(c2), to);
      a = b;
    }
    current_ = end;
  }

  std::vector<PathToken> tokens_;
  std::size_t at_ = 0;
  QPainterPath path_;
  QPointF current_, start_, cubic_, quad_;
  // Starting as a move makes path data that begins with bare numbers open with a moveTo.
  char32_t command_ = U'M';
  char32_t previous_ = U'M';
};

} // namespace

std::optional<double> GmailSVGShape::parseNumber(std::string_view text) {
  // from_chars takes no leading plus, so it is removed here, and a second sign after it is
  // refused.
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
      return std::nullopt;
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be a number: "1e" stops at the "e" and gives nothing. The test for empty
  // text also protects the reads of `text[0]` below.
  if (ptr != end || text.empty())
    return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // strtod's answer: infinity when too large, zero when too small, with the sign.
    const bool negative = text[0] == '-';
    // from_chars leaves `value` unchanged when out of range, so the exponent's sign decides: 1e999
    // becomes infinity and 1e-999 zero.
    const auto e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos ? text.substr(e + 1).starts_with('-') : false;
    value = tiny ? 0.0 : HUGE_VAL;
    return negative ? -value : value;
  }
  if (ec != std::errc())
    return std::nullopt;
  return value;
}

// Numbers need no separator where a sign or a second point shows the break: "1.5.5-2" gives 1.5,
// 0.5 and -2.
std::vector<PathToken> GmailSVGShape::tokenizePathData(std::string_view d) {
  const std::vector<std::string_view> chars = Graphemes::split(d);
  std::vector<PathToken> tokens;
  std::size_t i = 0;
  while (i < chars.size()) {
    const std::string_view ch = chars[i];
    // A letter is a command only where a token starts; an "e" inside a number is taken as its
    // exponent further down.
    if (CharacterClass::isLetter(ch)) {
      tokens.push_back(PathToken::command(CharacterClass::first(ch)));
      ++i;
      continue;
    }
    if (isSvgCharacter(ch, ',') || CharacterClass::isWhitespaceCharacter(ch)) {
      ++i;
      continue;
    }
    std::string buffer;
    if (isSvgCharacter(ch, '-') || isSvgCharacter(ch, '+'))
      buffer += chars[i++];
    bool point = false;
    while (i < chars.size()) {
      const std::string_view c = chars[i];
      if (CharacterClass::isNumber(CharacterClass::first(c))) {
        buffer += c;
      } else if (isSvgCharacter(c, '.')) {
        if (point)
          break; // a second point starts the next number
        point = true;
        buffer += c;
      } else if (isSvgCharacter(c, 'e') || isSvgCharacter(c, 'E')) {
        buffer += c;
        if (i + 1 < chars.size() &&
            (isSvgCharacter(chars[i + 1], '-') || isSvgCharacter(chars[i + 1], '+')))
          buffer += chars[++i];
      } else {
        break;
      }
      ++i;
    }
    // A buffer that does not parse, such as a lone "-", is dropped without a token; `i` is already
    // past it.
    if (const auto n = parseNumber(buffer))
      tokens.push_back(PathToken::number(*n));
    else if (buffer.empty())
      ++i; // neither sign, digit nor point: skip it so the walk moves on
  }
  return tokens;
}

QPainterPath GmailSVGShape::parsePathData(std::string_view d) {
  return SvgPathParser(tokenizePathData(d)).run();
}

double GmailSVGShape::vectorAngle(double ux, double uy, double vx, double vy) {
  double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
  // A vector of no length gives NaN, which counts as an angle of 0. Rounding can push the cosine
  // just past 1, where acos would fail, so it is clamped.
  cosine = std::isnan(cosine) ? 1 : std::clamp(cosine, -1.0, 1.0);
  const double angle = std::acos(cosine);
  // The cross product's sign gives the direction: from (1, 0) to (0, 1) is plus a quarter turn,
  // the reverse minus.
  return ux * vy < uy * vx ? -angle : angle;
}

std::unordered_map<std::string, QPainterPath>& GmailSVGShape::pathCache() {
  // Drawing happens on the main thread only, so the cache has no lock.
  assert(!QCoreApplication::instance() ||
         QThread::currentThread() == QCoreApplication::instance()->thread());
  // The map is never deleted, so it outlives static destruction at exit.
  static auto* cache = new std::unordered_map<std::string, QPainterPath>;
  return *cache;
}

// The returned reference survives later insertions, since unordered_map does not move its
// elements; erasing the entry would end it.
const QPainterPath& GmailSVGShape::cachedPath(const std::string& d) {
  auto& cache = pathCache();
  auto found = cache.find(d);
  if (found == cache.end())
    found = cache.emplace(d, parsePathData(d)).first;
  return found->second;
}

QPainterPath GmailSVGShape::path(const QRectF& rect) const {
  const QPainterPath& parsed = cachedPath(d);
  // The steps apply to a point in reverse order: view box origin to zero, scale, then move to
  // `rect`. With a 24 × 24 box at the origin and a 48 × 48 rectangle at (10, 10), the point (12,
  // 12) lands on (34, 34). Width and height scale separately, so proportions follow `rect`, and
  // the box needs a width and height other than zero.
  QTransform fit;
  fit.translate(rect.x(), rect.y());
  fit.scale(rect.width() / viewBox.width(), rect.height() / viewBox.height());
  fit.translate(-viewBox.x(), -viewBox.y());
  return fit.map(parsed);
}

} // namespace orv
