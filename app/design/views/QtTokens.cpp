/*
 * Converts design tokens to Qt colours and fonts and builds labels and frames from them. Dynamic
 * colours go through the appearance flag kept by DesktopAppearance. A widget built here sets its
 * colour in a callback handed to AppearanceFollower, which resolves the token anew each time it
 * runs.
 */
#include "app/design/views/QtTokens.h"

#include "app/design/views/AppearanceFollower.h"
#include "app/design/views/DesktopAppearance.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>

namespace orv {

QColor toQColor(const Rgba& c) {
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

// The result is a plain colour fixed at this moment; a caller that keeps it will not follow a
// later change of appearance.
QColor toQColor(const DynamicColor& c) {
  return toQColor(c.resolved(DesktopAppearance::isDark()));
}

QColor mixColour(const QColor& from, const QColor& to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Linear per channel: from 0.2 to 0.6 at t = 0.25 gives 0.3.
  auto at = [t](double a, double b) { return float(a + (b - a) * t); };
  return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()),
                          at(from.blueF(), to.blueF()), at(from.alphaF(), to.alphaF()));
}

QFont toQFont(const FontToken& token) {
  QFont font;
  font.setPointSizeF(token.size);
  switch (token.weight) {
  case FontWeight::regular:
    font.setWeight(QFont::Normal);
    break;
  case FontWeight::medium:
    font.setWeight(QFont::Medium);
    break;
  case FontWeight::semibold:
    font.setWeight(QFont::DemiBold);
    break;
  case FontWeight::bold:
    font.setWeight(QFont::Bold);
    break;
  }
  return font;
}

QLabel* tokenLabel(const QString& text, const FontToken& font, const DynamicColor& color,
                   QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(toQFont(font));
  // The token is captured by value because the callback can run long after the caller's reference
  // has ended. Only WindowText is changed, on a copy of the label's current palette.
  AppearanceFollower::attach(label, [label, color] {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
  });
  return label;
}

QLabel* wrappedTokenLabel(const QString& text, const FontToken& font, const DynamicColor& color,
                          QWidget* parent) {
  QLabel* label = tokenLabel(text, font, color, parent);
  label->setWordWrap(true);
  return label;
}

QFrame* tokenRoundedFrame(const DynamicColor& fill, int radius, const char* name, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  // The style sheet selects by object name, so the name must be set before this point. Without
  // that selector the fill would also reach child frames and labels, as QLabel is itself a QFrame.
  // HexArgb keeps the token's alpha.
  AppearanceFollower::attach(frame, [frame, fill, radius] {
    frame->setStyleSheet(QString("QFrame#%1 { background: %2; border-radius: %3px; }")
                             .arg(frame->objectName(), toQColor(fill).name(QColor::HexArgb))
                             .arg(radius));
  });
  return frame;
}

} // namespace orv
