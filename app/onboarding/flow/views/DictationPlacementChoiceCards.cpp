/*
 * Draws the selectable placement cards and keeps their marks in step with one stored setting. A
 * click writes the setting and refresh() then reads it back, so the chosen state comes from the
 * store and not from the click; the settings observer leads to the same refresh(). Layout is done
 * by hand: resizeEvent() calls place(), which tests the same width threshold as heightForWidth(),
 * so the height told to a parent layout fits the arrangement.
 */
#include "app/onboarding/flow/views/DictationPlacementChoiceCards.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "base/SettingsStore.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// 58 in all. paintEvent() centres its contents on the middle of the card, so the thumbnail of 24
// keeps 17 above and below.
constexpr int placementCardHeight = 12 + 34 + 12;

QString placementTitle(DictationPlacement placement) {
  return QString::fromStdString(DictationPlacements::title(placement));
}

} // namespace

DictationPlacementChoiceCards::Card::Card(DictationPlacement placement, QWidget* parent)
    : QAbstractButton(parent), placement_(placement) {
  setObjectName(QString::fromStdString(DictationPlacements::rawValue(placement)));
  setCursor(Qt::PointingHandCursor);
  setAccessibleName((placement == DictationPlacement::notch ? "Show dictation at the "
                                                            : "Show dictation in the ") +
                    placementTitle(placement).toLower());
}

// setCheckable() has to come before setChecked(), since Qt ignores the checked state of a button
// that isn't checkable. A checkable button also toggles itself when clicked, so a click on the
// chosen card unchecks it for a moment; the refresh() after the click sets it again from the
// setting.
void DictationPlacementChoiceCards::Card::setChosen(bool chosen) {
  chosen_ = chosen;
  setCheckable(true);
  setChecked(chosen); // the selected trait for assistive technology
  update();
}

QSize DictationPlacementChoiceCards::Card::sizeHint() const {
  return {cardMinimumWidth, placementCardHeight};
}

void DictationPlacementChoiceCards::Card::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(rect());
  QPainterPath shape;
  shape.addRoundedRect(frame, 12, 12);
  painter.fillPath(shape, OnboardingColors::card());
  // A pen is centred on its path, so the outline is inset by half its width to stay inside the
  // card: 1.5 when chosen gives an inset of 0.75 and a corner radius of 11.25.
  const double border = chosen_ ? 1.5 : 1;
  painter.setPen(QPen(chosen_ ? OnboardingColors::accent() : OnboardingColors::hairline(), border));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(frame.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                          12 - border / 2, 12 - border / 2);

  const double midY = frame.center().y();
  const QRectF thumb(12, midY - 12, 36, 24);
  QLinearGradient gradient(thumb.topLeft(), thumb.bottomRight());
  gradient.setColorAt(0, QColor("#1B2A8F"));
  gradient.setColorAt(1, QColor("#5B3FD1"));
  QPainterPath thumbShape;
  thumbShape.addRoundedRect(thumb, 4, 4);
  painter.fillPath(thumbShape, gradient);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // The black bar touches the thumbnail's top edge for the notch; otherwise it starts 9 above the
  // bottom and is 5 high, which leaves a gap of 4.
  if (placement_ == DictationPlacement::notch)
    painter.drawRoundedRect(QRectF(thumb.center().x() - 7, thumb.top(), 14, 5), 2.5, 2.5);
  else
    painter.drawRoundedRect(QRectF(thumb.center().x() - 8, thumb.bottom() - 9, 16, 5), 2.5, 2.5);

  const QFont titleFont = Palette::font(13, QFont::DemiBold);
  const QFont subtitleFont = Palette::font(11, QFont::Normal);
  const double textLeft = thumb.right() + 10;
  // Keeps the text clear of the mark: 12 to the edge, 15 for the mark and a gap of 10. In a card
  // 210 wide the text runs from 58 to 173.
  const double textRight = frame.right() - 12 - 15 - 10;
  const double titleHeight = QFontMetricsF(titleFont).height();
  const double subtitleHeight = QFontMetricsF(subtitleFont).height();
  const double top = midY - (titleHeight + 2 + subtitleHeight) / 2;
  painter.setFont(titleFont);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(textLeft, top, textRight - textLeft, titleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, placementTitle(placement_));
  painter.setFont(subtitleFont);
  painter.setPen(OnboardingColors::textSecondary());
  painter.drawText(QRectF(textLeft, top + titleHeight + 2, textRight - textLeft, subtitleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(DictationPlacements::subtitle(placement_)));
  const QRectF mark(frame.right() - 12 - 15, midY - 7.5, 15, 15);
  if (chosen_)
    SymbolGlyph::draw(painter, "checkmark.circle.fill", mark, 15, QFont::Normal,
                      OnboardingColors::accent());
  else
    SymbolGlyph::draw(painter, "circle", mark, 15, QFont::Normal, OnboardingColors::textTertiary());
}

DictationPlacementChoiceCards::DictationPlacementChoiceCards(SettingsStore& settings,
                                                             QWidget* parent)
    : QWidget(parent), settings_(settings) {
  // cards_ has two slots indexed by the placement's integer value, so this relies on all() giving
  // exactly the values 0 and 1. refresh() and place() use both slots without a null check.
  for (DictationPlacement placement : DictationPlacements::all()) {
    auto* card = new Card(placement, this);
    cards_[static_cast<int>(placement)] = card;
    connect(card, &QAbstractButton::clicked, this, [this, placement] {
      DictationPlacements::store(placement, settings_);
      refresh();
    });
  }
  // Also follows a change made elsewhere (the menu) while the step is shown.
  observer_ = settings_.observe([this](const std::string& key) {
    if (key == DictationPlacements::settingsKey)
      refresh();
  });
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  refresh();
}

DictationPlacementChoiceCards::~DictationPlacementChoiceCards() {
  // The callback captures this, so it must be gone before the widget is.
  settings_.stopObserving(observer_);
}

DictationPlacementChoiceCards::Card*
DictationPlacementChoiceCards::card(DictationPlacement placement) const {
  return cards_[static_cast<int>(placement)];
}

// Compares both cards with one interpreted value, so choosing one clears the other.
void DictationPlacementChoiceCards::refresh() {
  const DictationPlacement chosen =
      DictationPlacements::interpret(settings_.string(DictationPlacements::settingsKey));
  for (Card* card : cards_)
    card->setChosen(card->placement() == chosen);
}

// A row needs 2 * 210 + 12 = 432. At 432 the height is 58; at 431 the cards stack and need 2 * 58
// + 8 = 124.
int DictationPlacementChoiceCards::heightForWidth(int width) const {
  const bool row = width >= 2 * cardMinimumWidth + rowSpacing;
  return row ? placementCardHeight : 2 * placementCardHeight + columnSpacing;
}

QSize DictationPlacementChoiceCards::sizeHint() const {
  return {2 * cardMinimumWidth + rowSpacing, placementCardHeight};
}

QSize DictationPlacementChoiceCards::minimumSizeHint() const {
  return {cardMinimumWidth, placementCardHeight};
}

void DictationPlacementChoiceCards::resizeEvent(QResizeEvent*) {
  place();
}

void DictationPlacementChoiceCards::place() {
  const int w = width();
  isRow_ = w >= 2 * cardMinimumWidth + rowSpacing;
  if (isRow_) {
    // Integer division may drop a pixel, and the second card takes it: at width 433 the first is
    // 210 wide and the second 211.
    const int each = (w - rowSpacing) / 2;
    cards_[0]->setGeometry(0, 0, each, placementCardHeight);
    cards_[1]->setGeometry(each + rowSpacing, 0, w - each - rowSpacing, placementCardHeight);
  } else {
    cards_[0]->setGeometry(0, 0, w, placementCardHeight);
    cards_[1]->setGeometry(0, placementCardHeight + columnSpacing, w, placementCardHeight);
  }
}

} // namespace orv
