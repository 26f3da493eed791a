/*
 * Paints the success message as one centred stack whose opacity and scale both follow progress_.
 * The setters store a value and ask for a repaint; no timer runs here, so the caller animates the
 * view by calling setProgress repeatedly.
 */
#include "app/account/views/SignupSuccessView.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

namespace {
constexpr double badgeSide = 72, gap = 14;
const char* const subtitle = "Taking you to Orvindle.";
} // namespace

SignupSuccessView::SignupSuccessView(QWidget* parent) : QWidget(parent) {
  // Clicks pass through to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(subtitle);
}

void SignupSuccessView::setTitle(const QString& title) {
  title_ = title;
  setAccessibleName(title + ". " + subtitle);
  update();
}

void SignupSuccessView::setProgress(double progress) {
  // Values outside the range are held at its ends, so an overshoot to 1.2 cannot scale the view
  // past full size.
  progress_ = std::clamp(progress, 0.0, 1.0);
  update();
}

void SignupSuccessView::paintEvent(QPaintEvent*) {
  if (progress_ <= 0)
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(progress_);
  QPointF centre = QRectF(rect()).center();
  double scale = 0.96 + 0.04 * progress_;
  // Moving the centre to the origin and back makes the view grow from its middle, not from the top
  // left corner; at progress 0.5 the scale is 0.98.
  painter.translate(centre);
  painter.scale(scale, scale);
  painter.translate(-centre);

  QFont titleFont = Palette::font(30, QFont::Bold), subFont = Palette::font(14, QFont::Normal);
  double titleHeight = QFontMetricsF(titleFont).height();
  double subHeight = QFontMetricsF(subFont).height();
  // Title and subtitle heights of 36 and 17 would give a stack of 72 + 14 + 36 + 14 + 17 = 153,
  // with top 76.5 above the centre.
  double top = centre.y() - (badgeSide + gap + titleHeight + gap + subHeight) / 2;
  QRectF badge(centre.x() - badgeSide / 2, top, badgeSide, badgeSide);
  painter.setPen(Qt::NoPen);
  painter.setBrush(AuthPainting::dark(Theme::accent, 0.14));
  painter.drawEllipse(badge);
  SymbolGlyph::draw(painter, "checkmark", badge.adjusted(22, 22, -22, -22), 30, QFont::Bold,
                    AuthPainting::dark(Theme::accent));
  painter.setFont(titleFont);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, badge.bottom() + gap, width(), titleHeight), Qt::AlignCenter, title_);
  painter.setFont(subFont);
  painter.setPen(AuthPainting::white(0.55));
  painter.drawText(QRectF(0, badge.bottom() + gap + titleHeight + gap, width(), subHeight),
                   Qt::AlignCenter, subtitle);
}

} // namespace orv
