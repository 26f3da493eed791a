/*
 * Lays out one figure's card, fits its value to the width and plays its entrance. `setTexts` and
 * `resizeEvent` both end in `fitValue`, since either a new text or a new width can change the
 * fitting font. The first `showEvent` starts `entrance_` and the frame timer; `step` then turns
 * the entrance's opacity and offset into the effect and the margins until the motion ends.
 */
#include "app/notes/views/StatsCard.h"

#include "app/onboarding/flow/views/StickerIcon.h"
#include "app/design/views/QtTokens.h"
#include "platform/screens/ReduceMotion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
StatsCard::StatsCard(int position, Sticker sticker, const std::string& fallbackSymbol, Clock& clock,
                     QWidget* parent)
    : StatsPanel(parent), clock_(clock), entrance_(position), frames_(new QTimer(this)),
      fade_(new QGraphicsOpacityEffect(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(12);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  sticker_ =
      new StickerIcon(sticker, 34, fallbackSymbol, position, false, std::nullopt, clock, this);
  title_ = StatsPanel::label("", {14, FontWeight::medium}, AppColor::textSecondary, this);
  top->addWidget(sticker_);
  top->addWidget(title_, 1);
  column->addLayout(top);
  value_ = StatsPanel::label("", {30, FontWeight::bold}, AppColor::textPrimary, this);
  // Ignored, so a long value does not widen the card; the floor is the minimum width that
  // `setTexts` sets.
  value_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  caption_ = StatsPanel::label("", {12, FontWeight::regular}, AppColor::textTertiary, this);
  column->addWidget(value_);
  column->addWidget(caption_);
  column->addStretch(1);
  setMinimumHeight(136);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  fade_->setOpacity(0);
  setGraphicsEffect(fade_);
  frames_->setInterval(16);
  connect(frames_, &QTimer::timeout, this, [this] { step(); });
}

void StatsCard::setTexts(const std::string& title, const std::string& value,
                         const std::string& caption) {
  title_->setText(QString::fromStdString(title));
  if (value_->text() != QString::fromStdString(value))
    sticker_->setWagOn(value); // the sticker wags when the value changes
  value_->setText(QString::fromStdString(value));
  // Measured at 21 pt, the smallest size `fitValue` uses, so the fully shrunk text still has its
  // width.
  QFont smallest = toQFont({30 * 0.7, FontWeight::bold});
  value_->setMinimumWidth(
      int(std::ceil(QFontMetricsF(smallest).horizontalAdvance(value_->text()))));
  fitValue();
  caption_->setText(QString::fromStdString(caption));
  setAccessibleName(QString::fromStdString(title + ", " + value + ", " + caption));
}

void StatsCard::resizeEvent(QResizeEvent* event) {
  StatsPanel::resizeEvent(event);
  fitValue();
}

void StatsCard::fitValue() {
  QFont font = toQFont({30, FontWeight::bold});
  const double natural = QFontMetricsF(font).horizontalAdvance(value_->text());
  // 48 is the two side margins. A value 200 wide in 150 of room gets 22.5 pt; in 100 it would get
  // 15, so it stops at 21.
  const double room = width() - 48;
  if (natural > room && natural > 0 && room > 0)
    font.setPointSizeF(std::max(30 * 0.7, 30 * room / natural));
  value_->setFont(font);
}

void StatsCard::showEvent(QShowEvent* event) {
  StatsPanel::showEvent(event);
  // A widget is shown again after each hide; the entrance must not restart then, as `fade_` may
  // already be gone.
  if (entrance_.shown())
    return;
  entrance_.appear(clock_.now(), ReduceMotion::isOn());
  frames_->start();
  step();
}

void StatsCard::step() {
  const TimePoint now = clock_.now();
  fade_->setOpacity(entrance_.opacity(now));
  const int lowered = int(std::lround(entrance_.offsetY(now)));
  // What the top margin gains the bottom loses, so the card keeps its height: lowered by 10 gives
  // 34 and 14.
  layout()->setContentsMargins(24, 24 + lowered, 24, std::max(0, 24 - lowered));
  if (!entrance_.isMoving(now)) {
    frames_->stop();
    // Qt deletes the effect here, so the timer is stopped first and the pointer cleared after.
    setGraphicsEffect(nullptr); // settled: drawn as is
    fade_ = nullptr;
  }
}

} // namespace orv
