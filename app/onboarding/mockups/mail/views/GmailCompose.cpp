/*
 * Draws the compose window: shadows first, then the white shape, header, two fields, body, ring
 * and toolbar. The window's paint method hands each helper its rectangle, and the press value
 * travels through the toolbar to the Send button. The button returns its width, which tells the
 * toolbar where its next item starts. The typed text and caret flag are read from the referenced
 * state, which must outlive this object.
 */
#include "app/onboarding/mockups/mail/views/GmailCompose.h"

#include "app/onboarding/mockups/mail/views/GmailBody.h"
#include "app/onboarding/mockups/mail/views/GmailBox.h"
#include "app/onboarding/mockups/mail/views/GmailField.h"
#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailShapes.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace orv {
namespace {

void paintGmailComposeHeader(QPainter& painter, const QRectF& bar) {
  painter.fillPath(GmailShapes::rounded(bar, 12, 0), GmailPalette::surface());
  const double midY = bar.center().y();
  const QColor& icon = GmailPalette::icon();
  // The icons run from right to left, so the first in the list sits at the edge. In the 516-wide
  // window they start at 486, 456 and 426.
  double x = bar.right() - 14 - 16;
  for (const char* d : {GmailIcons::close, GmailIcons::openFull, GmailIcons::minimise}) {
    GmailGlyph{d, 16}.paint(painter, {x, midY - 8}, icon);
    x -= 14 + 16;
  }
  // By now x is one step past the last icon, at 396 in the example above; x + 16 = 412 leaves the
  // usual 14 between the title's area and the icon at 426.
  GmailText::draw(painter,
                  QRectF(bar.left() + 16, bar.top(), x + 16 - bar.left() - 16, bar.height()),
                  QCoreApplication::translate("GmailCompose", "New message"),
                  GmailText::font(14, QFont::Medium), GmailPalette::headerTitle());
}

// The split Send button, pressed by `pressed` (0 to 1); returns its width.
double paintGmailSend(QPainter& painter, QPointF left, double pressed) {
  const QFont font = GmailText::font(14, QFont::Medium, 0.1);
  const QString label = QCoreApplication::translate("GmailCompose", "Send");
  // The label's part has 24 of padding before the text and 16 after it; the arrow's part adds
  // another 36.
  const double labelWidth = 24 + GmailText::width(label, font) + 16;
  const QRectF button(left.x(), left.y() - 18, labelWidth + 36, 36);
  painter.save();
  // A full press shrinks the button to 0.93 of its size. Moving the centre to the origin and back
  // makes it shrink in place; scaling alone would also pull it towards the painter's origin.
  const double scale = 1 - 0.07 * pressed;
  painter.translate(button.center());
  painter.scale(scale, scale);
  painter.translate(-button.center());
  QColor fill = GmailPalette::blue();
  const double darker = 0.18 * pressed;
  // Each channel loses up to 0.18, and the clamp holds one that is smaller than that at 0.
  fill.setRgbF(std::max(0.0f, float(fill.redF() - darker)),
               std::max(0.0f, float(fill.greenF() - darker)),
               std::max(0.0f, float(fill.blueF() - darker)));
  GmailShapes::fillRounded(painter, button, 18, fill);
  GmailText::draw(painter, QRectF(button.left() + 24, button.top(), labelWidth - 40, 36), label,
                  font, Qt::white);
  // The divider is the last point of the label's part, white at 0.3 opacity, rounded to an alpha
  // of 77.
  painter.fillRect(QRectF(button.left() + labelWidth - 1, button.top(), 1, 36),
                   QColor(255, 255, 255, int(0.3 * 255 + 0.5)));
  GmailBox{GmailIcons::dropDown, 20, 36, 36}.paint(
      painter, {button.left() + labelWidth, button.top()}, Qt::white);
  painter.restore();
  // This is the width before the press scaling, so the icons to the right stay put while the
  // button shrinks.
  return button.width();
}

void paintGmailComposeToolbar(QPainter& painter, const QRectF& bar, double pressed) {
  const QColor& icon = GmailPalette::icon();
  // The row sits 2 above the bar's true middle: 28 down in the 60-high bar.
  const double midY = bar.top() + (bar.height() - 4) / 2;
  double x = bar.left() + 16;
  x += paintGmailSend(painter, {x, midY}, pressed) + 10 + 2;
  GmailText::draw(painter, QRectF(x, midY - 15, 32, 30), QStringLiteral("Aa"),
                  GmailText::font(17, QFont::Medium), icon, Qt::AlignCenter);
  x += 32 + 2;
  for (const char* d :
       {GmailIcons::pencil, GmailIcons::paperClip, GmailIcons::link, GmailIcons::smile,
        GmailIcons::drive, GmailIcons::picture, GmailIcons::padlock, GmailIcons::moreVertical}) {
    GmailBox{d, 20, 30, 30}.paint(painter, {x, midY - 15}, icon);
    x += 30 + 2;
  }
  // Placed from the right edge, independent of how far x has come.
  GmailBox{GmailIcons::trash, 20, 30, 30}.paint(painter, {bar.right() - 14 - 30, midY - 15}, icon);
}

} // namespace

void GmailCompose::paint(QPainter& painter, QPointF topLeft) const {
  const QRectF window(topLeft, size);
  const QPainterPath shape = GmailShapes::rounded(window, 12, 0);
  QColor shade = GmailPalette::windowShadow();
  shade.setAlphaF(0.15f);
  // Both shadows are drawn before the clip is set, because the clip would cut away everything
  // outside the window.
  GmailShapes::shadow(painter, window, 12, 0, shade, 5.5, {0, 4});
  shade.setAlphaF(0.3f);
  GmailShapes::shadow(painter, window, 12, 0, shade, 1.5, {0, 1});
  painter.save();
  // Only the top corners are round and nothing is drawn into them but the header's fill, so
  // a rectangle clip (far cheaper than a path clip) cuts the window as the shape would.
  painter.setClipRect(window, Qt::IntersectClip);
  painter.fillPath(shape, Qt::white);
  paintGmailComposeHeader(painter, QRectF(window.topLeft(), QSizeF(size.width(), headerHeight)));
  GmailField{QString::fromLatin1(recipient)}.paint(painter, topLeft + QPointF(0, headerHeight),
                                                   size.width());
  // The 40 is the first field's height; the second ends at 120, which is bodyTop.
  GmailField{QString::fromLatin1(subject)}.paint(painter, topLeft + QPointF(0, headerHeight + 40),
                                                 size.width());
  GmailBody{state.typed, state.caretVisible}.paint(painter, topLeft + QPointF(16, bodyTop + 14),
                                                   textWidth);
  // This gives 486 - 120 - 60 = 306 between the fields and the toolbar.
  const double bodyHeight = size.height() - bodyTop - toolbarHeight;
  // The ring frames the body area: 8 in from each side, 126 down and 298 high, so it ends at 424,
  // 2 above the toolbar. At 0 it is skipped, and its pen and brush go away with the final restore.
  if (ring > 0) {
    QColor stroke = GmailPalette::blue();
    stroke.setAlphaF(float(0.35 * ring));
    QPen pen(stroke, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(
        QRectF(window.left() + 8, window.top() + bodyTop + 6, size.width() - 16, bodyHeight - 8), 6,
        6);
  }
  paintGmailComposeToolbar(
      painter, QRectF(window.left(), window.bottom() - toolbarHeight, size.width(), toolbarHeight),
      pressed);
  painter.restore();
}

} // namespace orv
