/*
 * Paints the card's head from values handed in through set(), which stores them and schedules a
 * repaint. Nothing is read from the model here, so the stage widgets call set() again whenever
 * their texts may have changed.
 */
#include "app/styles/views/FirstUseCardHeader.h"

#include "app/dictation/take/views/NotchPainting.h"
#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {

FirstUseCardHeader::FirstUseCardHeader(QWidget* parent) : QWidget(parent) {
  setFixedHeight(34);
  // The header takes no clicks; they go on to whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FirstUseCardHeader::set(SourceAppIcon icon, std::string title, std::string subtitle) {
  icon_ = std::move(icon);
  // Size and fallback symbol are fixed here whatever the caller passed, so the icon matches the
  // 30-point square painted below.
  icon_.size = 30;
  icon_.fallbackSymbol = "app";
  title_ = std::move(title);
  subtitle_ = std::move(subtitle);
  update();
}

void FirstUseCardHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF square(0, (height() - 30) / 2.0, 30, 30);
  // The rounded clip is for the icon alone; without the matching restore() the texts beside it
  // would be clipped away.
  painter.save();
  QPainterPath clip;
  clip.addRoundedRect(square, 7, 7);
  painter.setClipPath(clip);
  icon_.paint(painter, square, true);
  painter.restore();

  const double left = square.right() + 12;
  // Text starts at 42 (30 plus 12), leaving 402 of a 444-wide header. The clamp keeps the width
  // from going negative in a very narrow one.
  const double width = std::max(0.0, double(this->width()) - left);
  const QFont titleFont = Palette::font(14, QFont::DemiBold);
  const QFont subtitleFont = Palette::font(11, QFont::Normal);
  const QFontMetricsF titleMetrics(titleFont);
  const QFontMetricsF subtitleMetrics(subtitleFont);
  const double textHeight = titleMetrics.height() + 2 + subtitleMetrics.height();
  const double top = (height() - textHeight) / 2;
  painter.setFont(titleFont);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(left, top, width, titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(QString::fromStdString(title_), Qt::ElideRight, width));
  painter.setFont(subtitleFont);
  painter.setPen(NotchPainting::white(0.62));
  painter.drawText(
      QRectF(left, top + titleMetrics.height() + 2, width, subtitleMetrics.height()),
      Qt::AlignLeft | Qt::AlignVCenter,
      subtitleMetrics.elidedText(QString::fromStdString(subtitle_), Qt::ElideRight, width));
}

} // namespace orv
