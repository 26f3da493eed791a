/*
 * Paints the card that unfolds below the notch when a meeting ends, first with a saving row and
 * then with title, people, key points and a button. The phase and whether the card has been shown
 * decide if it is open and if its content is revealed; applyOpen and applyReveal turn a change in
 * either into new animation targets. A timer repaints until the animations settle, and painting
 * reads their values at the current time. Painting, clicks and accessibility share the geometry
 * from layout(), which relies on the item lists. After a change of card, rebuildItems therefore
 * has to run before any of them.
 */
#include "app/meetings/views/MeetingFinishCardView.h"

#include "app/design/DesignColor.h"
#include "app/design/DesignFont.h"
#include "app/design/views/QtTokens.h"
#include "app/dictation/take/views/PanelAccessibility.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/MeetingTranscriptCleanup.h"
#include "app/meetings/SpeakerInitials.h"
#include "app/meetings/views/MeetingSaveAnimation.h"
#include "app/meetings/views/MeetingWordFlow.h"
#include "base/Graphemes.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {

namespace {

constexpr double insetX = 22;
constexpr double insetBottom = 16;
constexpr double headerHeight = 16;
constexpr double gap = 9;
constexpr double chipSize = 22;
constexpr double chipSpacing = 4;
// People beyond the sixth get no chip and no accessibility target.
constexpr std::size_t maximumChips = 6;
constexpr double pointsWidth = 270;
// Counted in graphemes; a title this long or longer leaves room for one key point instead of two.
constexpr std::size_t longTitle = 45;
constexpr int frameMilliseconds = 16;

const TimingCurve wordCurve = TimingCurve::bezier(0.2, 0.8, 0.3, 1, 0.45);
// The control value 1.15 takes the curve a little past 1 before it settles, which makes a chip
// pop. Opacities taken from it have to be clamped for that reason.
const TimingCurve chipCurve = TimingCurve::bezier(0.2, 0.9, 0.3, 1.15, 0.4);
const TimingCurve pointCurve = TimingCurve::bezier(0.25, 0.1, 0.25, 1, 0.45);
const TimingCurve openScale = TimingCurve::bezier(0.2, 0.85, 0.25, 1, 0.45);
const TimingCurve closeScale = TimingCurve::bezier(0.5, 0, 0.75, 0, 0.35);

QFont weighted(const FontToken& token, FontWeight weight) {
  return toQFont(FontToken{token.size, weight});
}

QFont titleFont() {
  return toQFont(FontToken{17, FontWeight::bold});
}

// Empty pieces are dropped, so a double space adds no empty word. The item list, the layout and
// the painting all split the title here, which keeps their indices in step.
std::vector<std::string> titleWords(const std::string& title) {
  std::vector<std::string> words;
  for (auto piece : MeetingTranscriptCleanup::splitAt(title, " "))
    if (!piece.empty())
      words.emplace_back(piece);
  return words;
}

QColor white(double opacity) {
  QColor color(Qt::white);
  color.setAlphaF(opacity);
  return color;
}

QColor accent() {
  return toQColor(DesignColor::accent.dark);
}

// Moves `value` to `target` after `delay` along `curve`, or at once.
void retarget(AnimatedValue& value, double target, const TimingCurve& curve, double delay,
              TimePoint now, bool animated) {
  // Without animation the delay is ignored too, and the value is at its target immediately.
  if (!animated)
    return value.set(target);
  value.animate(target, curve, now + seconds(delay));
}

} // namespace

MeetingFinishCardView::MeetingFinishCardView(MeetingFinishCard card, MeetingFinishPhase phase,
                                             double bandWidth, double notchHeight,
                                             std::function<void()> onOpenNote, bool startsOpen,
                                             Clock& clock, QWidget* parent)
    : QWidget(parent), card_(std::move(card)), phase_(phase), bandWidth_(bandWidth),
      notchHeight_(notchHeight), onOpenNote_(std::move(onOpenNote)), startsOpen_(startsOpen),
      clock_(clock) {
  PanelAccessibility::install(); // before anything asks for this view's interface
  setFixedSize(static_cast<int>(cardWidth), static_cast<int>(cardHeight));
  setAttribute(Qt::WA_TranslucentBackground);
  saveAnimation_ = new MeetingSaveAnimation(false, 12, clock_, this);
  frames_.setInterval(frameMilliseconds);
  // The repaint is requested before the check, so the frame that finds everything settled still
  // draws the final values.
  connect(&frames_, &QTimer::timeout, this, [this] {
    update();
    if (isSettled())
      frames_.stop();
  });
  // The items have to exist before applyReveal sets their values and before updateAccessibility
  // asks for the layout. The two unanimated calls also record the starting state that later calls
  // compare with.
  rebuildItems();
  applyOpen(false);
  applyReveal(false);
  updateAccessibility();
}

// A card that does not start open counts as closed until its first show event, which gives the
// opening something to animate from. Folding closes it in either case.
bool MeetingFinishCardView::isOpen() const {
  return (dropped_ || startsOpen_) && phase_ != MeetingFinishPhase::folding;
}

// An equal card returns early, so running animations are left alone. A changed one gets fresh
// items at their end state: a new title on a revealed card appears at once instead of rising in
// again.
void MeetingFinishCardView::setCard(MeetingFinishCard card) {
  if (card == card_)
    return;
  card_ = std::move(card);
  rebuildItems();
  updateAccessibility();
  update();
}

void MeetingFinishCardView::setPhase(MeetingFinishPhase phase) {
  if (phase == phase_)
    return;
  // Set before the calls below, which work out the open and revealed states anew. A phase change
  // that alters just one of them starts just that one's animations.
  phase_ = phase;
  applyOpen(true);
  applyReveal(true);
  updateAccessibility();
  update();
}

void MeetingFinishCardView::rebuildItems() {
  const double shown = isRevealed() ? 1 : 0;
  words_.assign(titleWords(card_.title).size(), AnimatedValue(shown));
  chips_.assign(std::min(card_.people.size(), maximumChips), AnimatedValue(shown));
  // The layout may use fewer of these, one for a long title, but not more, so its indices stay
  // within the list.
  points_.assign(std::min<std::size_t>(card_.points.size(), 2), AnimatedValue(shown));
}

void MeetingFinishCardView::applyOpen(bool animated) {
  const bool open = isOpen();
  // Going on towards the same target would restart the animation from now, so an unchanged state
  // is left alone.
  if (animated && open == lastOpen_)
    return;
  lastOpen_ = open;
  const auto now = clock_.now();
  const double target = open ? 1 : 0;
  retarget(backgroundScale_, target, open ? openScale : closeScale, 0, now, animated);
  // On closing, the fade waits 0.25 seconds so that the panel is seen shrinking before it
  // disappears.
  retarget(backgroundOpacity_, target, TimingCurve::easeOut(0.2), open ? 0 : 0.25, now, animated);
  // The content does the opposite: it waits 0.18 seconds for the panel to grow on opening and
  // starts to fade at once on closing.
  retarget(contentOpacity_, target, TimingCurve::easeOut(open ? 0.25 : 0.15), open ? 0.18 : 0, now,
           animated);
  ensureTicking();
}

void MeetingFinishCardView::applyReveal(bool animated) {
  const bool revealed = isRevealed();
  if (animated && revealed == lastRevealed_)
    return;
  lastRevealed_ = revealed;
  const auto now = clock_.now();
  const double target = revealed ? 1 : 0;
  retarget(savedRow_, target, TimingCurve::easeOut(0.25), 0, now, animated);
  // Start times are staggered by index: the fifth word starts after 0.24 seconds, the sixth chip
  // after 0.8 and the second point after 0.85, all ahead of the button at 1.0. The delays for
  // words, chips and points are the same when they go.
  for (std::size_t i = 0; i < words_.size(); ++i)
    retarget(words_[i], target, wordCurve, 0.06 * i, now, animated);
  for (std::size_t i = 0; i < chips_.size(); ++i)
    retarget(chips_[i], target, chipCurve, 0.4 + 0.08 * i, now, animated);
  for (std::size_t i = 0; i < points_.size(); ++i)
    retarget(points_[i], target, pointCurve, 0.7 + 0.15 * i, now, animated);
  // The button comes last and goes at once.
  retarget(button_, target, TimingCurve::easeOut(0.4), revealed ? 1.0 : 0, now,
           animated && revealed);
  saveAnimation_->setFinished(false);
  ensureTicking();
}

// The targets hold copies of layout rectangles, so this has to run again whenever the card or the
// phase changes.
void MeetingFinishCardView::updateAccessibility() {
  setAccessibleName(phase_ == MeetingFinishPhase::saving
                        ? QString("Saving meeting")
                        : "Meeting saved to Meeting notes. " + QString::fromStdString(card_.title));
  // While saving nothing of the note shows, so there is nothing to read or press.
  targets_.clear();
  if (!isRevealed())
    return;
  const auto shown = layout();
  // Chips are laid out in the order of card_.people and capped, so the same index finds the
  // person. They carry a name to read but no action.
  for (std::size_t i = 0; i < shown.chips.size(); ++i) {
    PanelHitTarget chip;
    chip.rect = shown.chips[i];
    chip.accessibleName = QString::fromStdString(card_.people[i].name);
    targets_.push_back(chip);
  }
  if (hasOpenNoteButton()) {
    PanelHitTarget button;
    button.rect = shown.button;
    button.action = [this] { onOpenNote_(); };
    button.accessibleName = "Open the meeting note";
    targets_.push_back(button);
  }
}

// A hidden card starts no timer. Animations begun while it is hidden get their frames when
// showEvent calls this again.
void MeetingFinishCardView::ensureTicking() {
  if (isVisible() && !isSettled() && !frames_.isActive())
    frames_.start();
}

// The timer stops on this answer, so an animated value left out here could freeze before its end.
// An empty list counts as settled.
bool MeetingFinishCardView::isSettled() const {
  const auto now = clock_.now();
  const auto settled = [now](const AnimatedValue& v) { return v.isSettled(now); };
  return settled(backgroundScale_) && settled(backgroundOpacity_) && settled(contentOpacity_) &&
         settled(savedRow_) && settled(button_) &&
         std::all_of(words_.begin(), words_.end(), settled) &&
         std::all_of(chips_.begin(), chips_.end(), settled) &&
         std::all_of(points_.begin(), points_.end(), settled);
}

// The closed panel is scaled to the size of the band and the notch. The lower bounds keep it from
// vanishing: with both sizes at 0 the scale is 0.1 by 0.05.
QSizeF MeetingFinishCardView::closedScale() const {
  return {std::max(bandWidth_ / cardWidth, 0.1), std::max(notchHeight_ / cardHeight, 0.05)};
}

// Both parts are needed: without a note there is nothing to open, and calling an empty
// std::function throws.
bool MeetingFinishCardView::hasOpenNoteButton() const {
  return card_.noteID.has_value() && static_cast<bool>(onOpenNote_);
}

// Works down the card with y, adding a gap before people and points only if there are some. The
// button is placed from the bottom right corner and does not depend on y.
MeetingFinishCardView::Layout MeetingFinishCardView::layout() const {
  Layout layout;
  const double top = notchHeight_ + 10;
  const double right = cardWidth - insetX;
  const double bottom = cardHeight - insetBottom;
  layout.header = QRectF(insetX, top, right - insetX, headerHeight);
  double y = layout.header.bottom() + gap;

  const QFontMetricsF titleMetrics(titleFont());
  std::vector<QSizeF> sizes;
  for (const auto& word : titleWords(card_.title))
    sizes.emplace_back(titleMetrics.horizontalAdvance(QString::fromStdString(word)),
                       titleMetrics.height());
  const MeetingWordFlow flow{4.5, 2};
  // Measuring and placing use the same width, so the lines break alike and the height added to y
  // fits the placed words.
  const auto titleSize = flow.sizeThatFits(right - insetX, sizes);
  const auto corners = flow.place(QRectF(insetX, y, right - insetX, titleSize.height()), sizes);
  for (std::size_t i = 0; i < sizes.size(); ++i)
    layout.words.emplace_back(corners[i], sizes[i]);
  y += titleSize.height();

  if (!card_.people.empty()) {
    y += gap;
    // Goes by the capped item list, not by the number of people. The sixth chip starts at 22 + 5 *
    // 26 = 152.
    for (std::size_t i = 0; i < chips_.size(); ++i)
      layout.chips.emplace_back(insetX + i * (chipSize + chipSpacing), y, chipSize, chipSize);
    y += chipSize;
  }
  if (!card_.points.empty()) {
    y += gap;
    const QFontMetricsF metrics(toQFont(DesignFont::caption));
    // A title of 44 graphemes still gets two points, one of 45 gets one.
    const std::size_t shown = Graphemes::count(card_.title) < longTitle ? 2 : 1;
    for (std::size_t i = 0; i < std::min(shown, card_.points.size()); ++i) {
      layout.points.emplace_back(insetX, y, pointsWidth, metrics.height());
      y += metrics.height() + 3;
    }
  }
  // Without a button the rectangle stays empty, which painting takes as the sign to skip it.
  if (hasOpenNoteButton()) {
    const QFontMetricsF metrics(weighted(DesignFont::caption, FontWeight::bold));
    // The text is centred later, so this leaves 11 on the left and right and 5 above and below.
    const QSizeF size(metrics.horizontalAdvance("Open note") + 22, metrics.height() + 10);
    layout.button = QRectF(QPointF(right - size.width(), bottom - size.height()), size);
  }
  return layout;
}

void MeetingFinishCardView::showEvent(QShowEvent*) {
  // Set first because isOpen, which applyOpen asks, depends on it.
  dropped_ = true;
  applyOpen(true);
  // Needed besides applyOpen, which returns early for a card that started open and would leave a
  // pending reveal without frames.
  ensureTicking();
}

void MeetingFinishCardView::mouseReleaseEvent(QMouseEvent* event) {
  // The phase check keeps a press from opening the note while the saving row is showing and no
  // button is visible.
  if (hasOpenNoteButton() && isRevealed() && layout().button.contains(event->position()))
    onOpenNote_();
}

void MeetingFinishCardView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // One time is used for the whole frame, so its parts agree with each other.
  const auto now = clock_.now();
  paintBackground(painter, now);
  const auto current = layout();
  paintContent(painter, now, current);
  const double contentOpacity = std::clamp(contentOpacity_.value(now), 0.0, 1.0);
  const double savingRow = 1 - std::clamp(savedRow_.value(now), 0.0, 1.0);
  // The indicator is a child widget that this painter does not draw, so it is moved and faded
  // separately. Subtracting 6, half its size of 12, centres it on the header line.
  saveAnimation_->move(static_cast<int>(current.header.left()),
                       static_cast<int>(current.header.center().y() - 6));
  saveAnimation_->setOpacity(contentOpacity * savingRow);
  // Off screen once faded out, so the indicator stops repainting.
  saveAnimation_->setVisible(contentOpacity * savingRow > 0);
}

void MeetingFinishCardView::paintBackground(QPainter& painter, TimePoint now) const {
  const double t = backgroundScale_.value(now);
  const auto closed = closedScale();
  const bool still = ReduceMotion::isOn();
  // Runs from the closed scale at t = 0 to 1 at t = 1; a closed width of 0.5 gives 0.75 halfway.
  // With reduced motion the panel keeps its full size and just fades.
  const double sx = still ? 1 : closed.width() + (1 - closed.width()) * t;
  const double sy = still ? 1 : closed.height() + (1 - closed.height()) * t;
  QPainterPath shape;
  const double r = 24;
  // The top corners stay square where the card meets the screen edge, and the bottom ones are
  // rounded.
  shape.moveTo(0, 0);
  shape.lineTo(cardWidth, 0);
  shape.lineTo(cardWidth, cardHeight - r);
  shape.quadTo(cardWidth, cardHeight, cardWidth - r, cardHeight);
  shape.lineTo(r, cardHeight);
  shape.quadTo(0, cardHeight, 0, cardHeight - r);
  shape.closeSubpath();
  painter.save();
  // Scaling about the middle of the top edge makes the panel grow downwards and to both sides.
  painter.translate(cardWidth / 2, 0);
  painter.scale(sx, sy);
  painter.translate(-cardWidth / 2, 0);
  painter.setOpacity(std::clamp(backgroundOpacity_.value(now), 0.0, 1.0));
  painter.fillPath(shape, Qt::black);
  painter.restore();
}

// Each part's own opacity is multiplied by the content opacity, so closing the card fades them
// together whatever stage their reveal has reached.
void MeetingFinishCardView::paintContent(QPainter& painter, TimePoint now,
                                         const Layout& layout) const {
  const double content = std::clamp(contentOpacity_.value(now), 0.0, 1.0);
  if (content <= 0)
    return;
  const bool still = ReduceMotion::isOn();
  const auto fraction = [now](const AnimatedValue& v) { return v.value(now); };
  painter.save();
  painter.setClipRect(QRectF(0, 0, cardWidth, cardHeight));

  // Header: the status rows cross-fade; the duration shows in every phase.
  const double saved = std::clamp(savedRow_.value(now), 0.0, 1.0);
  const QFont header = weighted(DesignFont::caption, FontWeight::semibold);
  painter.setFont(header);
  painter.setOpacity(content * (1 - saved));
  painter.setPen(white(0.55));
  // Leaves room for the indicator, 12 wide, and a space of 7. The saved row does the same with a
  // check mark of 10 and a space of 5.
  painter.drawText(layout.header.adjusted(12 + 7, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   "Saving meeting");
  painter.setOpacity(content * saved);
  const QRectF check(layout.header.left(), layout.header.center().y() - 5, 10, 10);
  SymbolGlyph::draw(painter, "checkmark", check, 10, QFont::Bold, accent());
  painter.setPen(accent());
  painter.setFont(header);
  painter.drawText(layout.header.adjusted(10 + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   "Saved to Meeting notes");
  painter.setOpacity(content);
  painter.setPen(white(0.55));
  painter.setFont(header);
  painter.drawText(layout.header, Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(card_.duration));

  // Title words rise in one after another.
  painter.setFont(titleFont());
  painter.setPen(Qt::white);
  const auto words = titleWords(card_.title);
  for (std::size_t i = 0; i < layout.words.size(); ++i) {
    const double shown = fraction(words_[i]);
    painter.setOpacity(content * std::clamp(shown, 0.0, 1.0));
    // A word starts 6 below its place and is 3 below it halfway; with reduced motion it fades in
    // where it stands.
    const double drop = still ? 0 : 6 * (1 - shown);
    painter.drawText(layout.words[i].translated(0, drop), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(words[i]));
  }

  // People chips pop in.
  for (std::size_t i = 0; i < layout.chips.size(); ++i) {
    const auto& person = card_.people[i];
    const double shown = fraction(chips_[i]);
    // Uses the unclamped value, so the chip briefly grows past full size before it settles.
    const double scale = still ? 1 : 0.6 + 0.4 * shown;
    const QRectF chip = layout.chips[i];
    painter.save();
    painter.translate(chip.center());
    painter.scale(scale, scale);
    painter.translate(-chip.center());
    painter.setOpacity(content * std::clamp(shown, 0.0, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(meetingSpeakerColor(person.isOwner, person.ordinal));
    painter.drawEllipse(chip);
    // These two names stand for a side of the call rather than a named person, so they get a
    // symbol instead of initials.
    if (person.name == "You" || person.name == "Them") {
      SymbolGlyph::draw(painter, "person.fill", chip.adjusted(6, 6, -6, -6), 9, QFont::DemiBold,
                        Qt::black);
    } else {
      painter.setPen(Qt::black);
      painter.setFont(toQFont(FontToken{9.5, FontWeight::bold}));
      painter.drawText(chip, Qt::AlignCenter, QString::fromStdString(speakerInitials(person.name)));
    }
    painter.restore();
  }

  // Key points follow, one line each, cut at the end.
  const QFont caption = toQFont(DesignFont::caption);
  const QFontMetricsF pointMetrics(caption);
  painter.setFont(caption);
  painter.setPen(white(0.65));
  for (std::size_t i = 0; i < layout.points.size(); ++i) {
    const double shown = fraction(points_[i]);
    painter.setOpacity(content * std::clamp(shown, 0.0, 1.0));
    const double drop = still ? 0 : 4 * (1 - shown);
    const auto text = pointMetrics.elidedText(QString::fromStdString(card_.points[i]),
                                              Qt::ElideRight, layout.points[i].width());
    painter.drawText(layout.points[i].translated(0, drop), Qt::AlignLeft | Qt::AlignVCenter, text);
  }

  // "Open note" comes last.
  if (!layout.button.isEmpty()) {
    painter.setOpacity(content * std::clamp(button_.value(now), 0.0, 1.0));
    QPainterPath capsule;
    // A radius of half the height makes the ends fully round.
    capsule.addRoundedRect(layout.button, layout.button.height() / 2, layout.button.height() / 2);
    painter.fillPath(capsule, accent());
    painter.setPen(Qt::black);
    painter.setFont(weighted(DesignFont::caption, FontWeight::bold));
    painter.drawText(layout.button, Qt::AlignCenter, "Open note");
  }
  painter.restore();
}

} // namespace orv
