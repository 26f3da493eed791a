/*
 * Lays out and paints a notice card with a sticker, a title, a detail text and one or two buttons.
 * Layout runs from right to left: the buttons take the width of their titles, the text gets what
 * remains, and the wrapped text then decides the card's height. setContent runs that chain and
 * resizes the view, while painting and mouse handling compute the same rectangles again from the
 * content, so nothing but the height is cached. A click counts when press and release fall on the
 * same button.
 */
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

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv {
namespace {

QFont noticeFont(double points, QFont::Weight weight) {
  return Palette::font(points, weight);
}

QFont titleFont() {
  return noticeFont(15, QFont::DemiBold);
}

QFont detailFont() {
  return noticeFont(11, QFont::Normal);
}

constexpr int titleLineLimit = 2;

} // namespace

NoticeCardView::NoticeCardView(std::function<bool()> reduceMotion, QWidget* parent)
    : QWidget(parent), reduceMotion_(std::move(reduceMotion)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(440, int(baseCardHeight) + 40);
  entrance_ = new NoticeCardEntrance(*this);
}

void NoticeCardView::setContent(std::optional<Content> content) {
  // The entrance plays only when a card appears where there was none; replacing one content with
  // another changes it in place.
  const bool entering = content && !content_;
  content_ = std::move(content);
  // The content has to be stored first, because the height is measured from it. Clearing the
  // content brings the base height back.
  const double height = content_ ? neededCardHeight() : baseCardHeight;
  if (height != cardHeight_) {
    cardHeight_ = height;
    setFixedSize(440, int(std::ceil(cardHeight_)) + 40);
    // Called after the new size is set, so the listener can read it.
    if (onResized)
      onResized();
  }
  if (!content_)
    entrance_->reset();
  else if (entering)
    entrance_->start(reduceMotion_ && reduceMotion_());
  update();
}

QFont NoticeCardView::buttonFont() {
  return noticeFont(11, QFont::Medium);
}

QRectF NoticeCardView::buttonRect() const {
  // An empty rectangle contains no point, so clicks without content hit nothing.
  if (!content_)
    return {};
  const QFontMetricsF m(buttonFont());
  const double w = m.horizontalAdvance(QString::fromStdString(content_->buttonTitle)) + 24;
  const double h = m.height() + 12;
  const QRectF card = cardRect();
  // The pill ends 16 points inside the card and is centred in height. A title 60 points wide gives
  // a pill 84 wide, 12 points of padding on each side.
  return {card.right() - 16 - w, card.center().y() - h / 2, w, h};
}

QRectF NoticeCardView::otherButtonRect() const {
  if (!content_ || content_->otherButtonTitle.empty())
    return {};
  const QFontMetricsF m(buttonFont());
  const double w = m.horizontalAdvance(QString::fromStdString(content_->otherButtonTitle)) + 24;
  const QRectF first = buttonRect();
  // Stands 8 points left of the main button and shares its top and height.
  return {first.left() - 8 - w, first.top(), w, first.height()};
}

double NoticeCardView::textLeft() {
  // The last three terms are the card's padding, the sticker's width and the gap after it.
  // paintEvent places the sticker with the same 16 and 30, so they have to change together.
  return 20 + 16 + 30 + 12;
}

double NoticeCardView::textWidth() const {
  const QRectF other = otherButtonRect();
  // The text stops 8 points before the leftmost button: with that button at x = 320 the width is
  // 320 - 8 - 78 = 234.
  return (other.isEmpty() ? buttonRect() : other).left() - 8 - textLeft();
}

QStringList NoticeCardView::titleLines() const {
  QStringList lines;
  if (!content_)
    return lines;
  const QFontMetricsF m(titleFont());
  const double width = textWidth();
  QString rest = QString::fromStdString(content_->title);
  // With a limit of two lines this breaks at most once, and what remains becomes the last line
  // even if it is too wide. An empty title still gives one empty line, so it keeps its height.
  while (!rest.isEmpty() && lines.size() < titleLineLimit - 1 &&
         m.horizontalAdvance(rest) > width) {
    // Break at the last space that leaves a first line within the width.
    int cut = -1;
    // If "Storage almost" fits but "Storage almost full" does not, the lines are "Storage almost"
    // and "full". A space at position 0 is not a break, as it would leave an empty first line.
    for (int i = rest.indexOf(' '); i > 0; i = rest.indexOf(' ', i + 1))
      if (m.horizontalAdvance(rest.left(i)) <= width)
        cut = i;
      else
        break;
    // The first word alone is too wide, so the title stays whole and is shortened when painted.
    if (cut < 0)
      break;
    lines << rest.left(cut);
    rest = rest.mid(cut + 1);
  }
  lines << rest;
  return lines;
}

QRectF NoticeCardView::detailBox() const {
  if (!content_)
    return {};
  const QFontMetricsF m(detailFont());
  // The huge height leaves the width as the only limit, so the result is the full height of the
  // wrapped text.
  return m.boundingRect(QRectF(0, 0, textWidth(), 1e6), Qt::TextWordWrap,
                        QString::fromStdString(content_->detail));
}

double NoticeCardView::neededCardHeight() const {
  const QFontMetricsF tm(titleFont());
  const double block = tm.height() * double(titleLines().size()) + 3 + detailBox().height();
  // The 24 is the 12-point padding above and below that paintEvent takes off. A block of 51.2
  // points needs 52 + 24 = 76, unless the base height is larger.
  return std::max(baseCardHeight, std::ceil(block) + 24);
}

bool NoticeCardView::titleFits() const {
  if (!content_)
    return true;
  const QFontMetricsF m(titleFont());
  // False means that a line will be painted with an ellipsis.
  for (const QString& line : titleLines())
    if (m.horizontalAdvance(line) > textWidth())
      return false;
  return true;
}

bool NoticeCardView::detailFits() const {
  if (!content_)
    return true;
  // Half a point of tolerance keeps rounding from counting as an overflow.
  return neededCardHeight() <= cardHeight_ + 0.5;
}

void NoticeCardView::paintEvent(QPaintEvent*) {
  if (!content_)
    return;
  const bool dark = Palette::isDark(*this);
  const bool still = reduceMotion_ && reduceMotion_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Applied before anything is drawn, so the whole card fades and moves as one. The button
  // rectangles used for clicks stay at their final place.
  entrance_->apply(p, still, true);
  const QRectF card = cardRect();
  NoticeCardDrawing::drawCard(p, card, dark);

  const QRectF content = card.adjusted(16, 12, -16, -12);
  StickerIcon::draw(p, content_->sticker, content_->fallbackSymbol,
                    QRectF(content.left(), content.center().y() - 15, 30, 30));
  const double left = textLeft();
  const double width = textWidth();
  const QFontMetricsF tm(titleFont());
  const QStringList title = titleLines();
  const QRectF detail = detailBox();
  // The same sum as in neededCardHeight; if they differed, the text would no longer fit the height
  // chosen for it.
  const double blockHeight = tm.height() * double(title.size()) + 3 + detail.height();
  double y = content.center().y() - blockHeight / 2;
  p.setFont(titleFont());
  p.setPen(NoticePalette::primaryText.resolved(dark));
  for (const QString& line : title) {
    p.drawText(QRectF(left, y, width, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(line, Qt::ElideRight, width));
    y += tm.height();
  }
  y += 3;
  p.setFont(detailFont());
  p.setPen(NoticePalette::dimGrey.resolved(dark));
  p.drawText(QRectF(left, y, width, detail.height()), Qt::AlignLeft | Qt::TextWordWrap,
             QString::fromStdString(content_->detail));
  drawButton(p, buttonRect(), content_->buttonTitle, pressed_ == Pressed::button, false, dark,
             still);
  if (!content_->otherButtonTitle.empty())
    drawButton(p, otherButtonRect(), content_->otherButtonTitle, pressed_ == Pressed::other, true,
               dark, still);
}

void NoticeCardView::drawButton(QPainter& p, const QRectF& rect, const std::string& title,
                                bool pressed, bool plain, bool dark, bool still) const {
  p.save();
  if (pressed && !still) {
    // Moving the origin to the centre and back makes the button shrink about its middle instead of
    // towards the view's corner.
    p.translate(rect.center());
    p.scale(0.94, 0.94);
    p.translate(-rect.center());
  }
  QPainterPath pill;
  pill.addRoundedRect(rect, 6, 6);
  p.fillPath(pill, (plain ? NoticePalette::controlFill : NoticePalette::accent).resolved(dark));
  p.setFont(buttonFont());
  p.setPen(plain ? NoticePalette::primaryText.resolved(dark) : NoticePalette::buttonText);
  p.drawText(rect, Qt::AlignCenter, QString::fromStdString(title));
  p.restore();
}

void NoticeCardView::mousePressEvent(QMouseEvent* event) {
  // Without a second button its rectangle is empty, so a press there counts as none.
  pressed_ = buttonRect().contains(event->position())        ? Pressed::button
             : otherButtonRect().contains(event->position()) ? Pressed::other
                                                             : Pressed::none;
  update();
  event->accept();
}

void NoticeCardView::mouseReleaseEvent(QMouseEvent* event) {
  // The press is cleared and both hits are worked out before a callback runs, since a callback may
  // change the content and with it the rectangles. A press on one button released on the other
  // triggers neither.
  const Pressed was = std::exchange(pressed_, Pressed::none);
  const bool onButton = was == Pressed::button && buttonRect().contains(event->position());
  const bool onOther = was == Pressed::other && otherButtonRect().contains(event->position());
  update();
  event->accept();
  if (onButton && onAction)
    onAction();
  if (onOther && onOtherAction)
    onOtherAction();
}

} // namespace orv
