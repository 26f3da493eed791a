/*
 * Paints the form's submit capsule from a look that setLook stores in one call. paintEvent fills
 * the capsule first, then draws either the spinner alone or the title with its optional arrow,
 * centred as one group. The look changes the drawing and the accessible name, not whether the
 * button is enabled.
 */
#include "app/account/views/SignupSubmitButton.h"

#include "app/account/views/AuthPainting.h"
#include "app/account/views/AuthPillButtonStyle.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/Theme.h"

#include <QPainter>

namespace orv {

SignupSubmitButton::SignupSubmitButton(QWidget* parent, Clock& clock)
    : QAbstractButton(parent), spinner_(*this, clock) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SignupSubmitButton::setLook(const QString& title, bool showsArrow, bool isSubmitting,
                                 bool inactive) {
  setText(title);
  setAccessibleName(isSubmitting ? title + " (loading)" : title);
  showsArrow_ = showsArrow;
  submitting_ = isSubmitting;
  inactive_ = inactive;
  spinner_.setRunning(isSubmitting);
  update();
}

QSize SignupSubmitButton::sizeHint() const {
  return {420, int(capsuleHeight)};
}

void SignupSubmitButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The capsule keeps its own height and is centred in a taller widget; at a height of 50 it
  // starts at y 3.
  QRectF capsule(0, (height() - capsuleHeight) / 2, width(), capsuleHeight);
  painter.fillPath(AuthPainting::rounded(capsule, capsuleHeight / 2),
                   inactive_ ? AuthPainting::white(0.08) : AuthPainting::dark(Theme::accent));
  // Set after the fill, so a press dims the contents but not the capsule.
  painter.setOpacity(AuthPillButtonStyle::opacity(isDown()));
  if (submitting_) {
    QRectF box(capsule.center() - QPointF(ProgressSpinner::size / 2, ProgressSpinner::size / 2),
               QSizeF(ProgressSpinner::size, ProgressSpinner::size));
    spinner_.paint(painter, box, Qt::black);
    return;
  }
  QColor ink = inactive_ ? AuthPainting::dark(Theme::secondaryText) : QColor(Qt::black);
  QFont font = Palette::font(14, QFont::DemiBold);
  double titleWidth = AuthPainting::textWidth(font, text());
  const double arrow = 11, gap = 7;
  // With a title 60 wide in a width of 420, total is 60 + 7 + 11 = 78 and left is 210 - 39 = 171,
  // which puts the arrow at 238; without the arrow left is 180.
  double total = titleWidth + (showsArrow_ ? gap + arrow : 0);
  double left = capsule.center().x() - total / 2;
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRectF(left, capsule.top(), titleWidth + 1, capsule.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
  if (showsArrow_)
    SymbolGlyph::draw(
        painter, "arrow.right",
        QRectF(left + titleWidth + gap, capsule.center().y() - arrow / 2, arrow, arrow), 11,
        QFont::Bold, ink);
}

} // namespace orv
