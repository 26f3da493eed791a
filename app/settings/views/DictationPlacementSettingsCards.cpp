/*
 * Shows one card for each placement and stores the one clicked. A card's selection is fixed when
 * it is built, so a click stores the option and then `rebuild` replaces all the cards, reading the
 * placement in effect back from the settings. Old cards live on, hidden and marked "retired",
 * until the event loop deletes them, and `card` skips them.
 */
#include "app/settings/views/DictationPlacementSettingsCards.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/PlacementPreviewLoop.h"
#include "app/settings/views/SettingsView.h"
#include "base/SettingsStore.h"
#include "platform/screens/ReduceMotion.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QVBoxLayout>

#include <cctype>

namespace orv {
namespace {

std::string placementCardDescription(DictationPlacement option) {
  return option == DictationPlacement::notch
             ? "Dictation shows at the top centre of the screen, out of the way."
             : "A small pill at the bottom centre of your screen.";
}

// The note of a top-centre card no screen can show.
constexpr const char* noTopCentreText = "This screen has no room at the top centre";

std::string placementCardTitle(DictationPlacement option) {
  return option == DictationPlacement::notch ? "Top centre" : "Centre pill";
}

} // namespace

PlacementChoiceCard::PlacementChoiceCard(DictationPlacement option, bool isSelected, bool isEnabled,
                                         double loopDelay, std::function<void()> onSelect,
                                         SettingsStore& settings, Clock& clock, Executor& main,
                                         QWidget* parent)
    : QAbstractButton(parent), option_(option), isSelected_(isSelected) {
  setObjectName(QString::fromStdString("placementCard-" + DictationPlacements::rawValue(option)));
  setEnabled(isEnabled);
  setCheckable(false);
  std::string title = placementCardTitle(option);
  std::string lower = title;
  // "Top centre" is lower-cased to read "Show dictation at the top centre". The cast matters
  // because `std::tolower` is undefined for negative `char` values other than EOF.
  for (char& c : lower)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  setAccessibleName(QString::fromStdString(
      (option == DictationPlacement::notch ? "Show dictation at the " : "Show dictation in the ") +
      lower));
  // A disabled card gives the reason it cannot be chosen in place of its description.
  setAccessibleDescription(isEnabled ? QString::fromStdString(placementCardDescription(option))
                                     : QString(noTopCentreText));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  column->setAlignment(Qt::AlignTop);
  preview_ = new PlacementPreviewLoop(option, isEnabled, loopDelay, settings, clock, main, this);
  if (!isEnabled) {
    // Only the preview fades through this effect; the title, description and note keep their full
    // strength. The preview takes ownership of the effect.
    auto* faded = new QGraphicsOpacityEffect(preview_);
    faded->setOpacity(0.4);
    preview_->setGraphicsEffect(faded);
  }
  column->addWidget(preview_);
  auto* texts = new QVBoxLayout;
  // The right margin keeps the texts clear of the selection mark, which `paintEvent` draws by hand
  // outside the layout. On a card 300 wide the texts end at 300 - 16 - 28 = 256 and the mark runs
  // from 260 to 280. Change the margins or the column spacing here together with the mark's
  // position there.
  texts->setContentsMargins(4, 0, 28, 0);
  texts->setSpacing(4);
  auto* titleLabel =
      SettingsView::textLabel(title, 14, QFont::DemiBold, Palette::textPrimary, this);
  texts->addWidget(titleLabel);
  auto* description = SettingsView::textLabel(placementCardDescription(option), 11, QFont::Normal,
                                              Palette::textSecondary, this);
  description->setWordWrap(true);
  texts->addWidget(description);
  if (!isEnabled) {
    auto* note = SettingsView::textLabel(std::string("\u24D8  ") + noTopCentreText, 11,
                                         QFont::Normal, Palette::mutedText, this);
    note->setObjectName("noNotchNote");
    note->setContentsMargins(0, 4, 0, 0);
    texts->addWidget(note);
  }
  column->addLayout(texts);
  // Mouse events pass through the labels, so a click on a text counts as a click on the card. This
  // comes after all the labels are added, since it reaches only those that exist by now.
  for (auto* label : findChildren<QLabel*>())
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(this, &QAbstractButton::clicked, this, [onSelect = std::move(onSelect)] {
    if (onSelect)
      onSelect();
  });
}

QSize PlacementChoiceCard::sizeHint() const {
  return layout() ? layout()->sizeHint() : QSize(240, 220);
}

void PlacementChoiceCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  // A selected or disabled card never grows, nor does any card while reduced motion is on.
  const bool grow = hovered_ && isEnabled() && !isSelected_ && !ReduceMotion::isOn();
  // The growth is in the drawing only, so the layout does not move: a card 300 wide is drawn 296
  // wide at rest and 298 when grown. The inset also leaves room for the outer half of the pen.
  QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (!grow)
    shape = shape.adjusted(1, 1, -1, -1); // hovering grows the card a touch
  painter.setBrush(Palette::surface.resolved(dark));
  QColor line = isSelected_ ? Palette::accent.resolved(dark) : Palette::hairline.resolved(dark);
  // The edge is at 70 percent of its strength unless the card is selected or hovered while
  // enabled. Reduced motion does not matter here, so hovering still shows without the growth.
  if (!isSelected_ && !(hovered_ && isEnabled()))
    line.setAlphaF(line.alphaF() * 0.7f);
  painter.setPen(QPen(line, isSelected_ ? 2 : 1));
  painter.drawRoundedRect(shape, 18, 18);
  // The selection mark at the top trailing corner of the texts.
  const QRectF mark(width() - 16 - 4 - 20, preview_->geometry().bottom() + 16, 20, 20);
  // Set after the shape is drawn, so on a disabled card it fades the mark and not the card's
  // surface or edge.
  painter.setOpacity(isEnabled() ? 1.0 : 0.4);
  if (isSelected_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent.resolved(dark));
    painter.drawEllipse(mark);
    painter.setPen(QPen(Qt::black, 2));
    // The tick is two strokes: measured from the mark's top left corner they go from (5, 10) to
    // (9, 14) and on to (15, 6).
    painter.drawLine(QPointF(mark.left() + 5, mark.center().y()),
                     QPointF(mark.center().x() - 1, mark.bottom() - 6));
    painter.drawLine(QPointF(mark.center().x() - 1, mark.bottom() - 6),
                     QPointF(mark.right() - 5, mark.top() + 6));
  } else {
    QColor ring = Palette::mutedText.resolved(dark);
    ring.setAlphaF(0.6f);
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width is taken off each side, so the ring's outer edge fills the same
    // 20-point circle as the filled mark.
    painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
  }
}

void PlacementChoiceCard::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void PlacementChoiceCard::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

// The settings, clock and executor are kept by reference and handed to each new card, so they must
// outlive this widget. The row layout has to be in place before `rebuild`, which fetches it
// through `layout()`.
DictationPlacementSettingsCards::DictationPlacementSettingsCards(SettingsStore& settings,
                                                                 bool notchPresent, Clock& clock,
                                                                 Executor& main, QWidget* parent)
    : QWidget(parent), settings_(settings), notchPresent_(notchPresent), clock_(clock),
      main_(main) {
  setObjectName("DictationPlacementSettingsCards");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  rebuild();
}

DictationPlacement
DictationPlacementSettingsCards::placementInEffect(bool notchPresent,
                                                   const std::optional<std::string>& stored) {
  // The stored value is left as it is: a stored top-centre choice shows as the pill here and
  // counts again once a notch is present.
  if (!notchPresent)
    return DictationPlacement::pill;
  return DictationPlacements::interpret(stored);
}

// Right after a rebuild an option can have two cards among the children, the old and the new; the
// "retired" mark tells them apart. Gives null if no live card has the option.
PlacementChoiceCard* DictationPlacementSettingsCards::card(DictationPlacement option) const {
  for (auto* card : findChildren<PlacementChoiceCard*>())
    if (card->option() == option && !card->property("retired").toBool())
      return card;
  return nullptr;
}

// This also runs inside the click of a card it replaces, so the old cards are deleted later:
// deleting them at once would destroy the sender and its handler while they still run.
void DictationPlacementSettingsCards::rebuild() {
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->setProperty("retired", true);
      old->hide();
      old->deleteLater();
    }
    // `takeAt` hands over the layout item, which is separate from the widget it held and must be
    // deleted too.
    delete item;
  }
  const DictationPlacement inEffect =
      placementInEffect(notchPresent_, settings_.string(DictationPlacements::settingsKey));
  int index = 0;
  for (DictationPlacement option : DictationPlacements::all()) {
    // The pill can always be chosen; the top centre needs a notch.
    const bool enabled = option == DictationPlacement::pill || notchPresent_;
    // The loop delay grows by 1.6 with each card, 0 for the first and 1.6 for the second, so the
    // previews do not start together.
    auto* card = new PlacementChoiceCard(
        option, option == inEffect, enabled, index * 1.6,
        [this, option] {
          DictationPlacements::store(option, settings_);
          rebuild();
        },
        settings_, clock_, main_, this);
    row->addWidget(card, 1, Qt::AlignTop);
    ++index;
  }
}

} // namespace orv
