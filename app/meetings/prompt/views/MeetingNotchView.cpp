/*
 * Shows a meeting's state as a band at the top centre of the widget, with a card that opens over
 * and below it, or a separate finish card when the model has one. Each model change runs
 * refresh(), which creates, removes and places the child widgets and records where the card's text
 * lies; painting then draws the shapes and text from the same model. A timer repaints while the
 * card animates or a recording runs. Text rectangles, child positions and painted text are each
 * computed on their own from shared constants, so a layout change has to be made in all of them.
 */
#include "app/meetings/prompt/views/MeetingNotchView.h"

#include "app/dictation/take/NotchPillShape.h"
#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/PanelAccessibility.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingAnalysisStepsView.h"
#include "app/meetings/prompt/MeetingMessageButton.h"
#include "app/meetings/prompt/views/LivePanelButton.h"
#include "app/meetings/prompt/views/MeetingNotchLevelBars.h"
#include "app/meetings/prompt/views/MeetingPulseDot.h"
#include "app/meetings/views/MeetingFinishCardView.h"
#include "app/meetings/views/MeetingSaveAnimation.h"
#include "platform/screens/ReduceMotion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orv {
namespace {

using NotchKind = MeetingPromptModel::Mode::Kind;

constexpr double notchCardWidth = 480;
constexpr double notchCardLeft = 20;
constexpr double notchInset = 16;
constexpr double notchLine = 14; // detail and heard-text lines
constexpr double notchTitleHeight = 20;
constexpr double notchButtonHeight = 24;
constexpr double notchColumnSpacing = 16;
// Name of the dynamic property that holds a button's shortcut as an int: syncCard() writes it and
// handleKey() looks it up.
constexpr const char* notchShortcutProperty = "meetingShortcut";

QFont notchBandFont() {
  return Palette::font(10, QFont::Normal);
}
QFont notchLabelFont() {
  return Palette::font(11, QFont::Medium);
}
QFont notchDetailFont() {
  return Palette::font(11, QFont::Normal);
}
QFont notchTitleFont() {
  return Palette::font(15, QFont::DemiBold);
}
QColor notchWhite(double a) {
  return QColor::fromRgbF(1, 1, 1, float(a));
}

// `text` wrapped at word boundaries to `width`; past `maxLines` it keeps the first lines with
// the last one cut at its end, or (keepEnd) the last lines with the first one cut at its start.
QStringList notchLines(const QString& text, const QFont& font, double width, int maxLines,
                       bool keepEnd) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  // Start and length in `text` of each wrapped line. All lines are laid out, even past maxLines,
  // because keeping the end needs the total count.
  std::vector<std::pair<int, int>> spans;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width decides how many characters the line takes, so it has to be set before the start
    // and length are read.
    line.setLineWidth(width);
    spans.emplace_back(line.textStart(), line.textLength());
  }
  layout.endLayout();
  QStringList lines;
  const QFontMetricsF metrics(font);
  const int n = int(spans.size());
  const int first = keepEnd ? std::max(0, n - maxLines) : 0;
  const int last = keepEnd ? n : std::min(n, maxLines);
  for (int i = first; i < last; ++i)
    lines << text.mid(spans[std::size_t(i)].first, spans[std::size_t(i)].second).trimmed();
  if (n > maxLines && !lines.isEmpty()) {
    if (keepEnd) {
      const auto& span = spans[std::size_t(first)];
      // Everything up to the end of the first kept line is elided from the left, not just that
      // line, so the cut line fills the width with the words that lead into the next one.
      lines.front() = metrics.elidedText("\u2026" + text.left(span.first + span.second).trimmed(),
                                         Qt::ElideLeft, width);
    } else {
      // The mirror case: all the text from the last kept line onward is elided on the right, so
      // that line is filled before it is cut. The added ellipsis marks the cut even if the joined
      // text happens to fit.
      lines.back() =
          metrics.elidedText(text.mid(spans[std::size_t(last - 1)].first).trimmed() + " \u2026",
                             Qt::ElideRight, width);
    }
  }
  return lines;
}

// Draws one line per notchLine step and returns the y just below the last one; an empty list
// returns y unchanged.
double notchDrawLines(QPainter& p, const QStringList& lines, double x, double y, double width) {
  for (const QString& line : lines) {
    p.drawText(QRectF(x, y, width, notchLine), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += notchLine;
  }
  return y;
}

// A running time with digits of one width, so it does not jitter as it counts.
void notchDrawTimer(QPainter& p, const QString& text, const QRectF& box) {
  const QFontMetricsF m(p.font());
  // The widest digit sets the cell for all ten; other characters, such as a colon, keep their own
  // width.
  double digit = 0;
  for (char c = '0'; c <= '9'; ++c)
    digit = std::max(digit, m.horizontalAdvance(QChar(c)));
  double total = 0;
  for (QChar c : text)
    total += c.isDigit() ? digit : m.horizontalAdvance(c);
  // The text is centred by the sum of its cells, so its position changes only when the number or
  // kind of characters changes, not when one digit replaces another.
  double x = box.center().x() - total / 2;
  for (QChar c : text) {
    const double w = c.isDigit() ? digit : m.horizontalAdvance(c);
    p.drawText(QRectF(x, box.top(), w, box.height()), Qt::AlignCenter, QString(c));
    x += w;
  }
}

// "video.fill": a camera body with its lens wedge.
void notchDrawVideoGlyph(QPainter& p, const QPointF& centre, double size, const QColor& color) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  const double w = size, h = size * 0.62;
  const QRectF body(centre.x() - w / 2, centre.y() - h / 2, w * 0.66, h);
  p.drawRoundedRect(body, h * 0.22, h * 0.22);
  QPolygonF lens;
  lens << QPointF(body.right() + w * 0.04, centre.y() - h * 0.12)
       << QPointF(centre.x() + w / 2, centre.y() - h * 0.42)
       << QPointF(centre.x() + w / 2, centre.y() + h * 0.42)
       << QPointF(body.right() + w * 0.04, centre.y() + h * 0.12);
  p.drawPolygon(lens);
  p.restore();
}

} // namespace

MeetingNotchView::MeetingNotchView(MeetingPromptModel& model,
                                   MeetingPromptPanel::RootCallbacks callbacks, Clock& clock,
                                   QWidget* parent)
    : QWidget(parent), model_(model), callbacks_(std::move(callbacks)), clock_(clock) {
  PanelAccessibility::install(); // before anything asks for this view's interface
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::ClickFocus);
  // Always drawn dark: the palette's dark values are the ones that show on the black notch.
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);
  connect(&frames_, &QTimer::timeout, this, [this] {
    if (presence_.isSettled(clock_.now()))
      update(trailingWing().toAlignedRect()); // only the running time moves
    else
      update();
    // Once the card has settled, this slows the timer from 16 ms to 250 ms during a recording, or
    // stops it otherwise.
    ensureTicking();
  });
  connection_ = model_.changed.connect([this] { refresh(); });
  // Only a starting value. The first refresh() rebuilds the controls whatever the mode, since no
  // buttons, steps or live button exist yet.
  shownMode_.kind = NotchKind::starting;
  refresh();
}

MeetingNotchView::~MeetingNotchView() {
  // The handler captures this view, and the model is held by reference and may live on, so a later
  // change would otherwise call into a destroyed view.
  model_.changed.disconnect(connection_);
}

QRectF MeetingNotchView::bandRect() const {
  const double w = MeetingNotchContent::bandWidth(model_);
  return {(width() - w) / 2, 0, w, model_.notchHeight};
}

// The card starts at y = 0 and so lies over the band; its contents begin 8 below notchHeight.
QRectF MeetingNotchView::cardRect() const {
  return {(width() - notchCardWidth) / 2, 0, notchCardWidth, model_.expandedHeight()};
}

QRectF MeetingNotchView::leadingWing() const {
  const QRectF band = bandRect();
  return {band.left(), 0, MeetingNotchContent::wingWidth, band.height()};
}

QRectF MeetingNotchView::trailingWing() const {
  const QRectF band = bandRect();
  return {band.right() - MeetingNotchContent::wingWidth, 0, MeetingNotchContent::wingWidth,
          band.height()};
}

double MeetingNotchView::cardPresence() const {
  // Clamped because the spring may overshoot, and the result is used as an opacity.
  return std::clamp(presence_.value(clock_.now()), 0.0, 1.0);
}

std::string MeetingNotchView::bandText() const {
  return MeetingNotchContent::band(model_, clock_.wallNow()).text;
}

// The order matters. reduceMotion_ is read first because syncCard() picks its curve by it;
// syncTexts() needs the cardShown_ that syncCard() sets; and ensureTicking() comes last so that it
// sees an animation syncCard() has just started.
void MeetingNotchView::refresh() {
  reduceMotion_ = ReduceMotion::isOn();
  setAccessibleName(QString::fromStdString(MeetingNotchContent::accessibilityLabel(model_)));
  syncFinishCard();
  syncWings();
  syncCard();
  syncTexts();
  update();
  ensureTicking();
}

void MeetingNotchView::syncTexts() {
  // The list is rebuilt from nothing each time, so a closed card leaves no text targets behind.
  // The rectangles repeat the arithmetic in paintBody() and have to change with it.
  texts_.clear();
  if (!cardShown_)
    return;
  const QRectF card = cardRect();
  const double left = card.left() + notchInset, w = card.width() - 2 * notchInset;
  const double top = model_.notchHeight + 8;
  const auto body = MeetingNotchContent::body(model_);
  auto add = [this](const QRectF& rect, const std::string& name) {
    PanelHitTarget text;
    text.rect = rect;
    text.accessibleName = QString::fromStdString(name);
    texts_.push_back(text);
  };
  if (model_.mode.is(NotchKind::recording)) {
    add(QRectF(left, top, w, notchButtonHeight), body.title);
    // Each column reads as one: its label, then what was heard.
    const double y = top + notchButtonHeight + 8;
    const std::pair<const char*, const std::string*> columns[] = {{"You", &model_.you},
                                                                  {"Them", &model_.them}};
    double x = left;
    for (const auto& [label, text] : columns) {
      const double lines = double(heardLines(*text).size());
      // The height is the label, a gap of 4 and the wrapped lines: with three lines, 14 + 4 + 42 =
      // 60.
      add(QRectF(x, y, columnWidth(), notchLine + 4 + lines * notchLine),
          std::string(label) + ", " + MeetingNotchContent::heard(*text));
      x += columnWidth() + notchColumnSpacing;
    }
    return;
  }
  add(QRectF(left, top, w, notchTitleHeight), body.title);
  if (body.detail) {
    // The detail is wrapped with the same font, width and line limit as in paintBody(), so the
    // target is as tall as the text that is drawn.
    const auto lines = notchLines(QString::fromStdString(*body.detail), notchDetailFont(), w,
                                  body.detailLines, false);
    add(QRectF(left, top + notchTitleHeight + 8, w, lines.size() * notchLine), *body.detail);
  }
}

void MeetingNotchView::syncFinishCard() {
  // The finish card exists only while the model has one. The pointer is cleared after the delete
  // because the next refresh() tests it to decide between creating and updating.
  if (!model_.finish) {
    delete finishCard_;
    finishCard_ = nullptr;
    return;
  }
  if (!finishCard_) {
    finishCard_ = new MeetingFinishCardView(
        *model_.finish, model_.finishPhase, MeetingNotchContent::bandWidth(model_),
        model_.notchHeight, callbacks_.onOpenFinishedNote, false, clock_, this);
  } else {
    // An existing widget is updated in place. The card is passed on only when it differs, but the
    // phase is passed on at every refresh.
    if (!(finishCard_->card() == *model_.finish))
      finishCard_->setCard(*model_.finish);
    finishCard_->setPhase(model_.finishPhase);
  }
  finishCard_->setGeometry(int((width() - MeetingFinishCardView::cardWidth) / 2), 0,
                           int(MeetingFinishCardView::cardWidth),
                           int(MeetingFinishCardView::cardHeight));
  finishCard_->show();
  finishCard_->raise();
}

// Brings the three small wing widgets in line with the band. The bars and the pulse dot are
// deleted when not wanted, while the save glyph is only hidden. A finish card turns all three off.
void MeetingNotchView::syncWings() {
  const bool card = model_.finish.has_value();
  const auto band = MeetingNotchContent::band(model_, clock_.wallNow());
  using L = MeetingNotchContent::Leading;
  // A new indicator (and its entrance) each time the band switches to recording.
  const bool bars = !card && band.leading == L::levelBars;
  // The level source is fixed when the bars are constructed, so a change of preview state needs a
  // new widget, not an update.
  if (levelBars_ && (!bars || levelBars_->simulated() != model_.isPreview)) {
    delete levelBars_;
    levelBars_ = nullptr;
  }
  if (bars && !levelBars_)
    levelBars_ = new MeetingNotchLevelBars(model_.isPreview, clock_, this);
  const bool glyph = !card && (band.leading == L::savedGlyph || band.leading == L::savingGlyph);
  // Made on first need and then kept, so one widget goes from saving to saved through
  // setFinished() instead of being replaced halfway.
  if (glyph && !saveGlyph_)
    saveGlyph_ = new MeetingSaveAnimation(band.leading == L::savedGlyph, 14, clock_, this);
  if (saveGlyph_) {
    saveGlyph_->setFinished(band.leading == L::savedGlyph);
    saveGlyph_->setVisible(glyph);
  }
  const bool pulse = !card && band.trailing == MeetingNotchContent::Trailing::recordPrompt;
  if (!pulse) {
    delete pulseDot_;
    pulseDot_ = nullptr;
  } else if (!pulseDot_) {
    pulseDot_ = new MeetingPulseDot(5, clock_, this);
  }
  const QRectF lead = leadingWing();
  if (levelBars_) {
    const QSize s = levelBars_->sizeHint();
    levelBars_->setGeometry(int(lead.center().x() - s.width() / 2.0),
                            int(std::round(lead.center().y() - s.height() / 2.0)), s.width(),
                            s.height());
    levelBars_->show();
  }
  // 7 is half of the glyph's size of 14, which centres it in the wing.
  if (saveGlyph_)
    saveGlyph_->move(int(lead.center().x() - 7), int(std::round(lead.center().y() - 7)));
  if (pulseDot_) {
    const QRectF trail = trailingWing();
    // The label is painted by paintWings() but the dot is a child widget, so both compute the same
    // group: text, a gap of 4 and a dot of 5. For a text width of 40 the group is 49, so the text
    // starts 24.5 left of the centre and the dot 19.5 right of it. Font, wording and gaps must
    // match in both places.
    const double text = QFontMetricsF(notchBandFont()).horizontalAdvance("Record?");
    const double group = text + 4 + 5;
    pulseDot_->move(int(std::round(trail.center().x() - group / 2 + text + 4)),
                    int(std::round(trail.center().y() - 2.5)));
    pulseDot_->show();
  }
  // Raising these cannot cover a finish card: while one is up the bars and the dot are deleted and
  // the glyph is hidden.
  for (QWidget* w : {static_cast<QWidget*>(levelBars_), static_cast<QWidget*>(saveGlyph_),
                     static_cast<QWidget*>(pulseDot_)})
    if (w)
      w->raise();
}

// Deleting a null pointer does nothing, so this works in any state. The pointers are reset because
// syncCard() tests them to see whether controls exist.
void MeetingNotchView::clearButtons() {
  for (QPushButton* b : buttons_)
    delete b;
  buttons_.clear();
  delete liveButton_;
  liveButton_ = nullptr;
  delete steps_;
  steps_ = nullptr;
}

// Creates a button as a child of this view and appends it to buttons_. The order of the calls
// matters: layoutButtons() places the buttons left to right in that order.
QPushButton* MeetingNotchView::makeButton(const QString& label, bool tinted,
                                          std::function<void()> action) {
  auto* b = new QPushButton(QString(label).replace("&", "&&"), this); // shown as given
  b->setFocusPolicy(Qt::NoFocus);
  b->setCursor(Qt::ArrowCursor);
  b->setStyleSheet(tinted ? "QPushButton{color:black;background:rgb(190,242,100);border:none;"
                            "border-radius:6px;padding:0 10px;font-size:12px;font-weight:600;}"
                            "QPushButton:pressed{background:rgb(160,210,80);}"
                          : "QPushButton{color:white;background:rgba(255,255,255,36);border:none;"
                            "border-radius:6px;padding:0 10px;font-size:12px;}"
                            "QPushButton:pressed{background:rgba(255,255,255,70);}");
  b->setFixedHeight(int(notchButtonHeight));
  // The size hint is read after the style sheet is set so that its font size and padding count.
  // Short labels still get a width of 64.
  b->setFixedWidth(std::max(64, b->sizeHint().width()));
  connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
    if (action)
      action();
  });
  buttons_.push_back(b);
  return b;
}

// Works from the last button back to the first, so the row ends at `right`. With right = 464 and
// widths of 64 and 120, the second button goes to 464 - 120 = 344 and the first to 344 - 8 - 64 =
// 272.
void MeetingNotchView::layoutButtons(const std::vector<QPushButton*>& buttons, double right,
                                     double y) {
  double x = right;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    x -= (*it)->width();
    (*it)->move(int(x), int(y));
    x -= 8;
  }
}

void MeetingNotchView::syncCard() {
  // The live button needs both an open live panel in the model and a callback to run.
  const bool liveButton = model_.hasOpenLivePanel && bool(callbacks_.onOpenLivePanel);
  // The controls are rebuilt only when something they depend on has changed, because the model
  // also signals changes, such as new heard text, that leave them alone. The last test covers the
  // first call; in modes without controls it is true at every refresh, where there is nothing to
  // tear down.
  const bool rebuild = !(shownMode_ == model_.mode) || shownPreview_ != model_.isPreview ||
                       shownLive_ != model_.liveModel || shownLiveButton_ != liveButton ||
                       (buttons_.empty() && !steps_ && !liveButton_);
  if (rebuild) {
    clearButtons();
    // What was built is recorded here for the next comparison. A new input that affects the
    // controls needs a field here and a test in `rebuild`.
    shownMode_ = model_.mode;
    shownPreview_ = model_.isPreview;
    shownLive_ = model_.liveModel;
    shownLiveButton_ = liveButton;
    using S = MeetingMessageButton::Shortcut;
    auto mark = [](QPushButton* b, S s) { b->setProperty(notchShortcutProperty, int(s)); };
    switch (model_.mode.kind) {
    case NotchKind::prompt:
      mark(makeButton("Not now", false, callbacks_.onCancel), S::cancel);
      mark(makeButton("Start recording", true, callbacks_.onStart), S::defaultAction);
      break;
    case NotchKind::recording: {
      QPushButton* stop = makeButton(MeetingNotchContent::stopLabel, false, callbacks_.onStop);
      stop->setAccessibleName(MeetingNotchContent::stopAccessibilityLabel);
      if (liveButton)
        liveButton_ = new LivePanelButton(callbacks_.onOpenLivePanel, this);
      break;
    }
    case NotchKind::message:
      for (const auto& item :
           messageButtons(callbacks_.onDismiss, callbacks_.onAction, model_.mode.actionTitle))
        if (item.kind == MeetingMessageButton::Kind::button)
          mark(makeButton(QString::fromStdString(item.label), item.tintedAccent, item.action),
               item.shortcut);
      break;
    case NotchKind::starting:
    case NotchKind::processing:
      break;
    }
    // The steps view needs both a live model and a body that asks for it; otherwise steps_ stays
    // null after clearButtons().
    if (model_.liveModel && MeetingNotchContent::body(model_).showsSteps)
      steps_ = new MeetingAnalysisStepsView(model_.liveModel, true, clock_, this);
  }
  // Place the card's controls (top-down, in the view).
  const QRectF card = cardRect();
  const double left = card.left() + notchInset, right = card.right() - notchInset;
  const double top = model_.notchHeight + 8, bottom = card.bottom() - 12;
  // Positions are set at every refresh, not just after a rebuild, since the view's width and the
  // card's height can change while the controls stay the same. While recording, the buttons share
  // the title's row; in other modes they sit at the bottom of the card.
  if (model_.mode.is(NotchKind::recording)) {
    layoutButtons(buttons_, right, top);
    // Goes 8 to the left of the stop button, with 24 for its own width. It reads that button's x,
    // so layoutButtons() must have run first.
    if (liveButton_ && !buttons_.empty())
      liveButton_->move(int(buttons_.front()->x() - 8 - 24), int(top));
  } else {
    layoutButtons(buttons_, right, bottom - notchButtonHeight);
  }
  if (steps_) {
    const auto body = MeetingNotchContent::body(model_);
    double y = top + notchTitleHeight + 8;
    // The steps start below the wrapped detail text: a detail of two lines moves them down by 2 *
    // 14 + 8 = 36.
    if (body.detail)
      y += notchLines(QString::fromStdString(*body.detail), notchDetailFont(), right - left,
                      body.detailLines, false)
                   .size() *
               notchLine +
           8;
    steps_->setGeometry(int(left), int(y), int(right - left), steps_->neededHeight());
  }
  // The card's controls come and go with the card.
  const bool expanded = model_.isExpanded && !model_.finish;
  // The animation starts only when the state flips, so refreshes in between do not restart it.
  if (expanded != cardShown_) {
    cardShown_ = expanded;
    presence_.animate(expanded ? 1 : 0,
                      reduceMotion_ ? TimingCurve::easeOut(0.15) : TimingCurve::spring(0.22, 0.84),
                      clock_.now());
  }
  // Repeated at every refresh because a child added to a parent that is already visible stays
  // hidden until it is shown. The controls appear and vanish at once; the opacity in paintEvent()
  // applies only to what this view paints itself.
  for (QPushButton* b : buttons_)
    b->setVisible(expanded);
  if (liveButton_)
    liveButton_->setVisible(expanded);
  if (steps_)
    steps_->setVisible(expanded);
}

QPushButton* MeetingNotchView::button(const QString& label) const {
  // Ampersands are doubled as in makeButton(), so callers pass the plain label. Hidden buttons are
  // not found, which includes all of them while the card is closed.
  for (QPushButton* b : buttons_)
    if (b->text() == QString(label).replace("&", "&&") && b->isVisible())
      return b;
  return nullptr;
}

// Clicks the first visible button marked with the key's shortcut and returns true. With the card
// closed, for another key, or with no such button it returns false.
bool MeetingNotchView::handleKey(int key) {
  if (!cardShown_)
    return false;
  using S = MeetingMessageButton::Shortcut;
  S wanted = S::none;
  if (key == Qt::Key_Return || key == Qt::Key_Enter)
    wanted = S::defaultAction;
  else if (key == Qt::Key_Escape)
    wanted = S::cancel;
  if (wanted == S::none)
    return false;
  for (QPushButton* b : buttons_)
    if (b->property(notchShortcutProperty).toInt() == int(wanted) && b->isVisible()) {
      // The click runs the callback at once, and one that changes the model can lead to buttons_
      // being rebuilt, so the loop must not go on after it.
      b->click();
      return true;
    }
  return false;
}

double MeetingNotchView::columnWidth() const {
  // (480 - 2 * 16 - 16) / 2 = 216 for each of the two columns.
  return (notchCardWidth - 2 * notchInset - notchColumnSpacing) / 2;
}

// Keeps the last three lines, so the newest words stay in view as the text grows. syncTexts() and
// paintBody() both use this, which keeps the targets and the drawing in step.
QStringList MeetingNotchView::heardLines(const std::string& text) const {
  return notchLines(QString::fromStdString(MeetingNotchContent::heard(text)), notchDetailFont(),
                    columnWidth(), 3, true);
}

void MeetingNotchView::ensureTicking() {
  // Every frame while the card comes or goes; four times a second for the running time.
  const bool animating = !presence_.isSettled(clock_.now());
  const bool timer = model_.mode.is(NotchKind::recording) && !model_.finish;
  if (!animating && !timer) {
    frames_.stop();
    return;
  }
  const int interval = animating ? 16 : 250;
  // Starting a running timer begins its wait again, so it is left alone when the interval is
  // already right. Otherwise refreshes less than 250 ms apart could keep putting off the running
  // time.
  if (frames_.interval() != interval || !frames_.isActive())
    frames_.start(interval);
}

void MeetingNotchView::resizeEvent(QResizeEvent*) {
  // The band, the card and all the child positions are derived from width(), so a new size needs a
  // full refresh and not just a repaint.
  refresh();
}

QRegion MeetingNotchView::drawnArea() const {
  // Grows the rectangle by 1 at the left, right and bottom, then rounds outward to whole pixels,
  // so partly covered edge pixels are included. A left edge of 10.5 becomes 9.5 and then 9. The
  // top is at 0 and needs no margin.
  auto outward = [](const QRectF& r) { return r.adjusted(-1, 0, 1, 1).toAlignedRect(); };
  if (model_.finish)
    return QRegion(
        outward(QRectF((width() - MeetingFinishCardView::cardWidth) / 2, 0,
                       MeetingFinishCardView::cardWidth, MeetingFinishCardView::cardHeight)));
  QRegion area(outward(bandRect()));
  // The same threshold as in paintEvent(), so the card counts as drawn area while it is still
  // fading out and not only while it is open.
  if (cardPresence() > 0.001)
    area += outward(cardRect());
  return area;
}

void MeetingNotchView::paintEvent(QPaintEvent*) {
  // Reported before the early return below, so the listener also hears about the finish card's
  // area.
  if (onDrawnAreaChanged)
    onDrawnAreaChanged(drawnArea());
  if (model_.finish)
    return; // the finish card draws itself
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  NotchPillShapePath::fill(p, NotchPillShape{0, 10}, bandRect());
  const double presence = cardPresence();
  if (presence > 0.001) {
    p.save();
    p.setOpacity(presence);
    if (!reduceMotion_) {
      // The card grows from 0.92 to full size; at a presence of 0.5 the scale is 0.96. The scaling
      // is centred in x but fixed at y = 0, so the top edge stays in place. With reduce motion it
      // only fades.
      const double s = 0.92 + 0.08 * presence;
      p.translate(width() / 2.0, 0);
      p.scale(s, s);
      p.translate(-width() / 2.0, 0);
    }
    NotchPillShapePath::fill(p, NotchPillShape{0, 20}, cardRect());
    p.setClipRect(cardRect());
    paintBody(p);
    p.restore();
  }
  // Painted last and outside the card's save and restore, so the wings stay on top of the card at
  // full opacity and size.
  paintWings(p);
}

void MeetingNotchView::paintWings(QPainter& p) const {
  const auto band = MeetingNotchContent::band(model_, clock_.wallNow());
  p.save();
  p.setFont(notchBandFont());
  p.setPen(notchWhite(0.85));
  if (band.leading == MeetingNotchContent::Leading::siteIcon)
    notchDrawVideoGlyph(p, leadingWing().center(), 13, Palette::accent.dark);
  if (band.leading == MeetingNotchContent::Leading::refusedGlyph) {
    // A warning disc, never the saved check: nothing was recorded.
    const QPointF c = leadingWing().center();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0x9E, 0x0B));
    p.drawEllipse(c, 7, 7);
    p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 0.8));
    p.drawPoint(QPointF(c.x(), c.y() + 3.6));
    p.restore();
  }
  const QRectF trail = trailingWing();
  switch (band.trailing) {
  case MeetingNotchContent::Trailing::recordPrompt: {
    const double text = QFontMetricsF(p.font()).horizontalAdvance("Record?");
    // The same group width as in syncWings(), which leaves room for the dot to the right of the
    // text.
    const double group = text + 4 + 5;
    p.drawText(QRectF(trail.center().x() - group / 2, trail.top(), text + 1, trail.height()),
               Qt::AlignLeft | Qt::AlignVCenter, "Record?");
    break;
  }
  case MeetingNotchContent::Trailing::timer:
    notchDrawTimer(p, QString::fromStdString(band.text), trail);
    break;
  case MeetingNotchContent::Trailing::text:
    // Processing text also gets digits of one width, so a number in it can change without shifting
    // the rest; other text is simply centred.
    if (model_.mode.is(NotchKind::processing))
      notchDrawTimer(p, QString::fromStdString(band.text), trail);
    else
      p.drawText(trail, Qt::AlignCenter, QString::fromStdString(band.text));
    break;
  }
  p.restore();
}

// Paints only the card's text; buttons and steps are child widgets. It relies on paintEvent()
// having set the opacity, scale and clip.
void MeetingNotchView::paintBody(QPainter& p) const {
  const QRectF card = cardRect();
  const double left = card.left() + notchInset, w = card.width() - 2 * notchInset;
  const double top = model_.notchHeight + 8;
  const auto body = MeetingNotchContent::body(model_);
  if (model_.mode.is(NotchKind::recording)) {
    p.setFont(notchLabelFont());
    p.setPen(Qt::white);
    p.drawText(QRectF(left, top, w, notchButtonHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(body.title));
    const double y = top + notchButtonHeight + 8;
    const std::pair<const char*, const std::string*> columns[] = {{"You", &model_.you},
                                                                  {"Them", &model_.them}};
    double x = left;
    for (const auto& [label, text] : columns) {
      p.setFont(notchLabelFont());
      p.setPen(Palette::accent.dark);
      p.drawText(QRectF(x, y, columnWidth(), notchLine), Qt::AlignLeft | Qt::AlignVCenter, label);
      p.setFont(notchDetailFont());
      p.setPen(notchWhite(0.7));
      notchDrawLines(p, heardLines(*text), x, y + notchLine + 4, columnWidth());
      x += columnWidth() + notchColumnSpacing;
    }
    return;
  }
  // The title gets a single line and is cut with an ellipsis when too wide, while syncTexts()
  // passes the full title as the accessible name.
  p.setFont(notchTitleFont());
  p.setPen(Qt::white);
  p.drawText(
      QRectF(left, top, w, notchTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetricsF(p.font()).elidedText(QString::fromStdString(body.title), Qt::ElideRight, w));
  if (body.detail) {
    p.setFont(notchDetailFont());
    p.setPen(notchWhite(0.6));
    notchDrawLines(p,
                   notchLines(QString::fromStdString(*body.detail), notchDetailFont(), w,
                              body.detailLines, false),
                   left, top + notchTitleHeight + 8, w);
  }
}

} // namespace orv
