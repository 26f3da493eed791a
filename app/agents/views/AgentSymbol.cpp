/*
 * Turns a design symbol name into a pixmap, trying the desktop icon theme first and drawing a
 * fallback otherwise. Both public functions look names up in one table, built on first use. A
 * theme icon keeps its own colours; `color` affects just the drawn fallback.
 */
#include "app/agents/views/AgentSymbol.h"

#include <QFont>
#include <QIcon>
#include <QPainter>

#include <map>

namespace orv {
namespace {

struct Glyph {
  const char* themeName;
  const char* fallback; // drawn when the icon theme has nothing
};

const std::map<std::string, Glyph>& glyphs() {
  static const std::map<std::string, Glyph> all = {
      {"chevron.left.forwardslash.chevron.right", {"text-x-script", "</>"}},
      {"sparkles", {"starred", "\u2726"}},
      {"sparkle", {"non-starred", "\u2727"}},
      {"terminal", {"utilities-terminal", ">_"}},
      {"link", {"insert-link", "\u221E"}},
      {"doc.on.doc", {"edit-copy", "\u2750"}},
      {"lock", {"changes-prevent", "\u26BF"}},
      {"checkmark.shield.fill", {"security-high", "\u2714"}},
      {"checkmark", {"object-select", "\u2713"}},
      {"checkmark.circle", {"emblem-ok", "\u2713"}}};
  return all;
}

} // namespace

std::string AgentSymbol::themeName(const std::string& name) {
  auto it = glyphs().find(name);
  // An unknown name gives an empty string, which makes pixmap() skip the theme lookup.
  return it == glyphs().end() ? std::string() : it->second.themeName;
}

QPixmap AgentSymbol::pixmap(const std::string& name, const QColor& color, int points) {
  auto theme = themeName(name);
  if (!theme.empty() && QIcon::hasThemeIcon(QString::fromStdString(theme)))
    return QIcon::fromTheme(QString::fromStdString(theme)).pixmap(points, points);
  // Twice the pixels at a device ratio of 2, so the painter works in points and stays sharp: 11
  // points become a 22 x 22 pixel image.
  QPixmap out(points * 2, points * 2);
  out.setDevicePixelRatio(2);
  out.fill(Qt::transparent);
  auto it = glyphs().find(name);
  QPainter painter(&out);
  if (name == "lock") { // few fonts carry a lock, so it is drawn: a shackle over a body
    painter.setRenderHint(QPainter::Antialiasing);
    // The lock is laid out on a 14-unit grid; at 14 points u is 1, at 7 points every measure
    // halves.
    double u = points / 14.0;
    painter.setPen(QPen(color, 1.5 * u));
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse; the two
    // lines extend its ends down into the body.
    painter.drawArc(QRectF(4 * u, 1.5 * u, 6 * u, 8 * u), 0, 180 * 16);
    painter.drawLine(QPointF(4 * u, 5.5 * u), QPointF(4 * u, 7 * u));
    painter.drawLine(QPointF(10 * u, 5.5 * u), QPointF(10 * u, 7 * u));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(2.5 * u, 6.5 * u, 9 * u, 6.5 * u), 1.5 * u, 1.5 * u);
    return out;
  }
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(color);
  QFont font;
  font.setPixelSize(points);
  painter.setFont(font);
  // A name missing from the table is drawn as a bullet rather than left blank.
  painter.drawText(QRect(0, 0, points, points), Qt::AlignCenter,
                   QString::fromUtf8(it == glyphs().end() ? "\u2022" : it->second.fallback));
  return out;
}

} // namespace orv
