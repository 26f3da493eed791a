/*
 * Draws a row of segments on one pill and turns presses and arrow keys into requests to the owner.
 * A press or key runs choose, which calls onSelect_; the owner answers through setSelection, and
 * after construction only that changes selection_. The selected shape is not a widget: the pill
 * asks for its rectangle at each paint and gets either the moving rectangle or the segment's
 * present geometry. A resize or new icons choose between full and compact segments, and the
 * track's scroll bar then decides through its signals which end buttons show.
 */
#include "app/settings/views/PillSegmentedControl.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/settings/views/CenteredPillTrack.h"
#include "app/settings/views/SettingsCard.h"
#include "platform/screens/ReduceMotion.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <functional>

namespace orv {
namespace {

constexpr int segmentIconPoints = 14;
constexpr int segmentIconGap = 6;
constexpr int segmentSidePadding = 16;
constexpr int compactSidePadding = 10;
constexpr int pillInset = 4; // around the segments, and between two of them
constexpr int segmentMinimumHeight = 36;
constexpr int selectionMoveMs = 180;

// One segment: an optional symbol and the option's text; the pill draws the selected shape.
class PillSegmentButton final : public QAbstractButton {
public:
  PillSegmentButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setAccessibleName(text);
    setFont(Palette::font(14, QFont::Medium));
    // The checked state serves only as the selected look in paintEvent; restyle sets it from the
    // control's selection.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }
  void setSymbol(std::string name) {
    symbol_ = std::move(name);
    updateGeometry();
    update();
  }
  // Compact: the text alone, closer to its edges, for a track too narrow for the full pill.
  void setCompact(bool compact) {
    if (compact_ == compact)
      return;
    compact_ = compact;
    updateGeometry();
    update();
  }
  // Answers for either state whatever the present one is, so fitSegments can ask a compact segment
  // for its full width. The paddings and the icon step must match the x offsets in paintEvent. A
  // 60-point text with a symbol needs 60 + 20 + 32 = 112, and 60 + 20 = 80 when compact.
  int widthFor(bool compact) const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    if (compact)
      return textWidth + 2 * compactSidePadding;
    const int iconWidth = symbol_.empty() ? 0 : segmentIconPoints + segmentIconGap;
    return textWidth + iconWidth + 2 * segmentSidePadding;
  }
  QSize sizeHint() const override {
    return {widthFor(compact_), std::max(segmentMinimumHeight, fontMetrics().height())};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    const QColor colour =
        (isChecked() ? Palette::textPrimary : Palette::textSecondary).resolved(dark);
    double x = compact_ ? compactSidePadding : segmentSidePadding;
    if (!symbol_.empty() && !compact_) {
      SymbolGlyph::draw(painter, symbol_, QRectF(x, 0, segmentIconPoints, height()),
                        segmentIconPoints, QFont::Normal, colour);
      x += segmentIconPoints + segmentIconGap;
    }
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
  }

private:
  std::string symbol_;
  bool compact_ = false;
};

// A round button at one end of a track that scrolls: it shows that there is more that way and
// scrolls there when pressed. The track's edge under it fades into the page.
class PillScrollButton final : public QAbstractButton {
public:
  PillScrollButton(bool forward, QWidget* parent) : QAbstractButton(parent), forward_(forward) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(forward ? "More sections" : "Earlier sections");
    setFixedSize(56, 44);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    const QColor page = Palette::surface.resolved(dark);
    QColor clear = page;
    clear.setAlpha(0);
    // Clear at the inner end, fully the page colour after 36 points, and so on to the outer end.
    QLinearGradient fade(forward_ ? QPointF(0, 0) : QPointF(width(), 0),
                         forward_ ? QPointF(36, 0) : QPointF(width() - 36, 0));
    fade.setColorAt(0, clear);
    fade.setColorAt(1, page);
    painter.fillRect(rect(), fade);
    // At a width of 56 the disc spans 26 to 54 on the forward button and 2 to 30 on the back one,
    // so both stay 2 points from the outer edge.
    const QRectF disc(forward_ ? width() - 30 : 2, (height() - 28) / 2.0, 28, 28);
    SettingsCard::paintShape(painter, disc, 14, Palette::surface.resolved(dark),
                             Palette::hairline.resolved(dark), 0.5);
    SymbolGlyph::draw(painter, forward_ ? "chevron.right" : "chevron.left",
                      disc.adjusted(8, 8, -8, -8), 12, QFont::DemiBold,
                      (isDown() ? Palette::textSecondary : Palette::textPrimary).resolved(dark));
  }

private:
  bool forward_;
};

// The pill: the surface-coloured rounded shape and the selected segment's shape on it.
class PillSurface final : public QWidget {
public:
  // `highlight` is called during painting and must give a rectangle in this widget's own
  // coordinates; an empty one draws no shape.
  PillSurface(std::function<QRectF()> highlight, QWidget* parent)
      : QWidget(parent), highlight_(std::move(highlight)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const bool dark = Palette::isDark(*this);
    SettingsCard::paintShape(painter, QRectF(rect()), 14, Palette::track.resolved(dark),
                             Palette::hairline.resolved(dark), 0.5);
    // The radius of 10 is the pill's 14 less the inset of 4, which keeps the two outlines parallel
    // at the corners.
    if (const QRectF shape = highlight_(); !shape.isEmpty())
      SettingsCard::paintShape(painter, shape, 10, Palette::surface.resolved(dark),
                               Palette::hairline.resolved(dark), 0.5);
  }

private:
  std::function<QRectF()> highlight_;
};

} // namespace

PillSegmentedControl::PillSegmentedControl(const std::string& title,
                                           const std::vector<std::string>& labels, int selection,
                                           std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), selection_(selection), onSelect_(std::move(onSelect)) {
  setAccessibleName(QString::fromStdString(title));
  setFocusPolicy(Qt::StrongFocus);
  highlightMove_ = new QVariantAnimation(this);
  highlightMove_->setDuration(selectionMoveMs);
  highlightMove_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(highlightMove_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    highlight_ = v.toRectF();
    pill_->update();
  });
  // Outside a move the shape comes from the segment's geometry at paint time, so a change of
  // layout needs no stored rectangle brought up to date.
  pill_ = new PillSurface(
      [this] {
        return highlightMove_->state() == QAbstractAnimation::Running ? highlight_
                                                                      : segmentRect(selection_);
      },
      nullptr);
  auto* row = new QHBoxLayout(pill_);
  row->setContentsMargins(pillInset, pillInset, pillInset, pillInset);
  row->setSpacing(pillInset);
  for (size_t i = 0; i < labels.size(); ++i) {
    auto* segment = new PillSegmentButton(QString::fromStdString(labels[i]), pill_);
    segment->installEventFilter(this);
    connect(segment, &QAbstractButton::clicked, this, [this, i] { choose(int(i), true); });
    row->addWidget(segment);
    segments_.push_back(segment);
  }
  track_ = new CenteredPillTrack(44, Qt::AlignLeft, pill_, this);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(track_);
  // The scroll buttons are children of the control and not of the track, so they stay in place
  // while the pill scrolls under them; no layout holds them, and placeScrollButtons moves them by
  // hand.
  for (bool forward : {false, true}) {
    auto* button = new PillScrollButton(forward, this);
    connect(button, &QAbstractButton::clicked, this, [this, forward] { scrollBy(forward); });
    (forward ? scrollForward_ : scrollBack_) = button;
  }
  // These connections come after the buttons are made, because placeScrollButtons uses both of
  // them.
  QScrollBar* bar = track_->horizontalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this] { placeScrollButtons(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] { placeScrollButtons(); });
  restyle();
  placeScrollButtons();
}

void PillSegmentedControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitSegments();
  placeScrollButtons();
}

void PillSegmentedControl::fitSegments() {
  // The full pill when the track holds it, else the compact one; what still does not fit
  // scrolls.
  int full = 2 * pillInset + pillInset * std::max(0, count() - 1);
  for (auto* segment : segments_)
    full += static_cast<PillSegmentButton*>(segment)->widthFor(false);
  // `full` comes from the uncompacted widths, so the choice does not depend on the state it sets
  // and cannot flip back and forth at one width. Segments of 112, 132 and 102 give 346 + 8 around
  // + 8 between = 362: a control 362 wide shows the full pill, one 361 wide the compact one.
  const bool compact = full > width();
  for (auto* segment : segments_)
    static_cast<PillSegmentButton*>(segment)->setCompact(compact);
  pill_->adjustSize();
}

void PillSegmentedControl::placeScrollButtons() {
  const QScrollBar* bar = track_->horizontalScrollBar();
  const bool scrolls = bar->maximum() > bar->minimum();
  scrollBack_->setVisible(scrolls && bar->value() > bar->minimum());
  scrollForward_->setVisible(scrolls && bar->value() < bar->maximum());
  scrollBack_->move(track_->x(), track_->y());
  // QRect::right() is the last column inside the rectangle, hence the + 1: a track at 0 that is
  // 300 wide puts the 56-point button at 299 + 1 - 56 = 244.
  scrollForward_->move(track_->geometry().right() + 1 - scrollForward_->width(), track_->y());
  scrollBack_->raise();
  scrollForward_->raise();
}

void PillSegmentedControl::scrollBy(bool forward) {
  QScrollBar* bar = track_->horizontalScrollBar();
  // Two thirds of the visible width keep part of the old view in sight: 300 gives a step of 200,
  // while 50 gives 33 and is lifted to 40. The scroll bar clamps the value at its ends.
  const int step = std::max(40, track_->viewport()->width() * 2 / 3);
  bar->setValue(bar->value() + (forward ? step : -step));
}

void PillSegmentedControl::setIcons(std::vector<std::string> icons) {
  // The casts here and in fitSegments rely on segments_ holding nothing but the PillSegmentButtons
  // made in the constructor. A list that is too short is filled up with "circle", and names beyond
  // the last segment are ignored.
  for (int i = 0; i < count(); ++i)
    static_cast<PillSegmentButton*>(segments_[size_t(i)])
        ->setSymbol(size_t(i) < icons.size() ? icons[size_t(i)] : "circle");
  // A symbol widens a full segment by 14 + 6 = 20 points, so a pill that fitted before may now
  // have to go compact.
  fitSegments();
}

void PillSegmentedControl::setTrackAlignment(Qt::Alignment alignment) {
  track_->setContentAlignment(alignment);
}

void PillSegmentedControl::setSelection(int index) {
  const bool animated = animateNextSelection_ && !ReduceMotion::isOn();
  // Cleared before the early return, so that leave to animate one change never carries over to a
  // later call.
  animateNextSelection_ = false;
  if (index == selection_)
    return;
  const int previous = selection_;
  selection_ = index;
  // A move in progress is taken over from where the shape is now, so a second press does not make
  // it jump. This has to be read before stop(), after which the state is no longer Running.
  const QRectF from =
      highlightMove_->state() == QAbstractAnimation::Running ? highlight_ : segmentRect(previous);
  const QRectF target = segmentRect(index);
  highlightMove_->stop();
  // Otherwise the animation stays stopped, and the next paint takes the new segment's rectangle
  // directly.
  if (animated && !from.isEmpty() && !target.isEmpty()) {
    highlight_ = from;
    highlightMove_->setStartValue(from);
    highlightMove_->setEndValue(target);
    highlightMove_->start();
  }
  restyle();
  // The chosen segment and the start of its neighbours come into a track too narrow for all,
  // clear of the scroll buttons.
  if (QAbstractButton* chosen = segment(index))
    track_->ensureWidgetVisible(chosen, scrollForward_->width() + 16, 0);
}

QAbstractButton* PillSegmentedControl::segment(int index) const {
  return index >= 0 && index < count() ? segments_[size_t(index)] : nullptr;
}

void PillSegmentedControl::choose(int index, bool animated) {
  if (!isEnabled())
    return;
  // The owner's write comes back through setSelection; a press moves the shape, a key does not.
  animateNextSelection_ = animated;
  // The change is animated only if the owner calls setSelection inside this call, since the flag
  // is cleared right after it. An owner that answers later gets an immediate change.
  if (onSelect_)
    onSelect_(index);
  animateNextSelection_ = false;
  restyle(); // a checkable segment toggles itself on a click: show the owner's selection again
}

void PillSegmentedControl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right)
    return QWidget::keyPressEvent(event);
  if (!isEnabled() || selection_ < 0 || selection_ >= count())
    return;
  // At an end the same index is handed over again: with three segments and 2 selected, Right gives
  // min(2, 3) = 2, and onSelect_ still hears it.
  choose(key == Qt::Key_Left ? std::max(0, selection_ - 1) : std::min(count() - 1, selection_ + 1),
         false);
}

// The segments take the keyboard focus by Tab, and QAbstractButton would use Left and Right to
// move that focus. Catching both keys here makes them change the selection instead, whichever
// segment has the focus.
bool PillSegmentedControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The segments are children of the pill, so their geometry is already in the coordinates the pill
// paints in. An index outside the segments gives an empty rectangle, which means no shape and no
// animation.
QRectF PillSegmentedControl::segmentRect(int index) const {
  const auto* button = segment(index);
  return button && button->width() > 0 ? QRectF(button->geometry()) : QRectF();
}

void PillSegmentedControl::restyle() {
  for (int i = 0; i < count(); ++i) {
    auto* button = segments_[size_t(i)];
    // setChecked does not emit clicked, so this cannot lead back into choose.
    button->setChecked(i == selection_);
    button->update();
  }
  pill_->update();
}

} // namespace orv
