#include "app/notices/views/NoticeCardView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/notch/views/StickerIcon.h"
#include "app/notices/views/NoticePalette.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace orv {
namespace {

QFont noticeFont(double points, QFont::Weight weight) {
  return Palette::font(points, weight);
}

} // namespace

NoticeCardView::NoticeCardView(std::function<bool()> reduceMotion, QWidget* parent)
    : QWidget(parent), reduceMotion_(std::move(reduceMotion)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(440, 124);
  entrance_ = new QVariantAnimation(this);
  entrance_->setStartValue(0.0);
  entrance_->setEndValue(1.0);
  connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    appeared_ = v.toDouble();
    update();
  });
}

void NoticeCardView::setContent(std::optional<Content> content) {
  const bool entering = content && !content_;
  content_ = std::move(content);
  if (!content_) {
    entrance_->stop();
    appeared_ = 0;
  } else if (entering) {
    // A spring of response 0.34 and damping 0.62 overshoots a little: an out-back curve.
    const bool still = reduceMotion_ && reduceMotion_();
    entrance_->setDuration(still ? 180 : 420);
    entrance_->setEasingCurve(still ? QEasingCurve::OutCubic : QEasingCurve::OutBack);
    appeared_ = 0;
    entrance_->start();
  }
  update();
}

QRectF NoticeCardView::buttonRect() const {
  if (!content_)
    return {};
  const QFontMetricsF m(noticeFont(11, QFont::Medium));
  const double w = m.horizontalAdvance(QString::fromStdString(content_->buttonTitle)) + 24;
  const double h = m.height() + 12;
  const QRectF card = cardRect();
  return {card.right() - 16 - w, card.center().y() - h / 2, w, h};
}

void NoticeCardView::paintEvent(QPaintEvent*) {
  if (!content_)
    return;
  const bool dark = Palette::isDark(*this);
  const bool still = reduceMotion_ && reduceMotion_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(std::clamp(appeared_, 0.0, 1.0));
  if (!still)
    p.translate(0, 8 * (1 - appeared_));
  const QRectF card = cardRect();
  QPainterPath shape;
  shape.addRoundedRect(card, 14, 14);
  // Shadow: a few widening, fading rounded rectangles 5 points down.
  QColor shadow = NoticePalette::cardShadow.resolved(dark);
  for (int i = 6; i >= 1; --i) {
    QColor c = shadow;
    c.setAlphaF(shadow.alphaF() / 6);
    QPainterPath s;
    s.addRoundedRect(card.adjusted(-i, -i + 5, i, i + 5), 14 + i, 14 + i);
    p.fillPath(s, c);
  }
  p.fillPath(shape, NoticePalette::windowBackground.resolved(dark));
  p.setPen(QPen(NoticePalette::hairline.resolved(dark), 0.5));
  p.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), 14, 14);

  const QRectF content = card.adjusted(16, 12, -16, -12);
  StickerIcon::draw(p, content_->fallbackSymbol,
                    QRectF(content.left(), content.center().y() - 15, 30, 30));
  const QRectF button = buttonRect();
  const double textLeft = content.left() + 30 + 12;
  const double textWidth = button.left() - 8 - textLeft;
  const QFont titleFont = noticeFont(15, QFont::DemiBold);
  const QFont detailFont = noticeFont(11, QFont::Normal);
  const QFontMetricsF tm(titleFont), dm(detailFont);
  const QString detail = QString::fromStdString(content_->detail);
  QRectF detailBox =
      dm.boundingRect(QRectF(0, 0, textWidth, dm.height() * 2), Qt::TextWordWrap, detail);
  detailBox.setHeight(std::min(detailBox.height(), dm.height() * 2));
  const double blockHeight = tm.height() + 3 + detailBox.height();
  double y = content.center().y() - blockHeight / 2;
  p.setFont(titleFont);
  p.setPen(NoticePalette::primaryText.resolved(dark));
  p.drawText(QRectF(textLeft, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             tm.elidedText(QString::fromStdString(content_->title), Qt::ElideRight, textWidth));
  y += tm.height() + 3;
  p.setFont(detailFont);
  p.setPen(NoticePalette::dimGrey.resolved(dark));
  p.drawText(QRectF(textLeft, y, textWidth, detailBox.height()), Qt::AlignLeft | Qt::TextWordWrap,
             detail);

  p.save();
  if (pressed_ && !still) {
    p.translate(button.center());
    p.scale(0.94, 0.94);
    p.translate(-button.center());
  }
  QPainterPath pill;
  pill.addRoundedRect(button, 6, 6);
  p.fillPath(pill, NoticePalette::accent.resolved(dark));
  p.setFont(noticeFont(11, QFont::Medium));
  p.setPen(NoticePalette::buttonText);
  p.drawText(button, Qt::AlignCenter, QString::fromStdString(content_->buttonTitle));
  p.restore();
}

void NoticeCardView::mousePressEvent(QMouseEvent* event) {
  pressed_ = buttonRect().contains(event->position());
  update();
  event->accept();
}

void NoticeCardView::mouseReleaseEvent(QMouseEvent* event) {
  const bool hit = pressed_ && buttonRect().contains(event->position());
  pressed_ = false;
  update();
  event->accept();
  if (hit && onAction)
    onAction();
}

} // namespace orv
