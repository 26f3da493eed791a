#include "app/notices/views/NoticeCardView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/notices/views/NoticeCardDrawing.h"
#include "app/notices/views/NoticeCardEntrance.h"
#include "app/notices/views/NoticePalette.h"
#include "app/onboarding/flow/views/StickerIcon.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

QFont noticeFont(double points, QFont::Weight weight) {
  return Palette::font(points, weight);
}

QFont titleFont() {
  return noticeFont(15, QFont::DemiBold);
}

} // namespace

NoticeCardView::NoticeCardView(std::function<bool()> reduceMotion, QWidget* parent)
    : QWidget(parent), reduceMotion_(std::move(reduceMotion)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(440, 124);
  entrance_ = new NoticeCardEntrance(*this);
}

void NoticeCardView::setContent(std::optional<Content> content) {
  const bool entering = content && !content_;
  content_ = std::move(content);
  if (!content_)
    entrance_->reset();
  else if (entering)
    entrance_->start(reduceMotion_ && reduceMotion_());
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

double NoticeCardView::textLeft() {
  return cardRect().left() + 16 + 30 + 12;
}

bool NoticeCardView::titleFits() const {
  if (!content_)
    return true;
  const double width = buttonRect().left() - 8 - textLeft();
  return QFontMetricsF(titleFont()).horizontalAdvance(QString::fromStdString(content_->title)) <=
         width;
}

bool NoticeCardView::detailFits() const {
  if (!content_)
    return true;
  const double width = buttonRect().left() - 8 - textLeft();
  const QFontMetricsF m(noticeFont(11, QFont::Normal));
  const QRectF whole = m.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap,
                                      QString::fromStdString(content_->detail));
  return whole.height() <= m.height() * 2 + 0.5;
}

void NoticeCardView::paintEvent(QPaintEvent*) {
  if (!content_)
    return;
  const bool dark = Palette::isDark(*this);
  const bool still = reduceMotion_ && reduceMotion_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  entrance_->apply(p, still, true);
  const QRectF card = cardRect();
  NoticeCardDrawing::drawCard(p, card, dark);

  const QRectF content = card.adjusted(16, 12, -16, -12);
  StickerIcon::draw(p, content_->sticker, content_->fallbackSymbol,
                    QRectF(content.left(), content.center().y() - 15, 30, 30));
  const QRectF button = buttonRect();
  const double left = textLeft();
  const double textWidth = button.left() - 8 - left;
  const QFont detailFont = noticeFont(11, QFont::Normal);
  const QFontMetricsF tm(titleFont()), dm(detailFont);
  const QString detail = QString::fromStdString(content_->detail);
  QRectF detailBox =
      dm.boundingRect(QRectF(0, 0, textWidth, dm.height() * 2), Qt::TextWordWrap, detail);
  detailBox.setHeight(std::min(detailBox.height(), dm.height() * 2));
  const double blockHeight = tm.height() + 3 + detailBox.height();
  double y = content.center().y() - blockHeight / 2;
  p.setFont(titleFont());
  p.setPen(NoticePalette::primaryText.resolved(dark));
  p.drawText(QRectF(left, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
             tm.elidedText(QString::fromStdString(content_->title), Qt::ElideRight, textWidth));
  y += tm.height() + 3;
  p.setFont(detailFont);
  p.setPen(NoticePalette::dimGrey.resolved(dark));
  p.drawText(QRectF(left, y, textWidth, detailBox.height()), Qt::AlignLeft | Qt::TextWordWrap,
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
