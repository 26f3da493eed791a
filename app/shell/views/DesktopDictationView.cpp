/*
 * Lays out the dictation page by hand inside a scroll area and keeps its texts in step with the
 * settings store. Resize and layout events of the column and the viewport reach eventFilter, which
 * measures again through relayout and lets updateCompact choose between the full and the compact
 * layout. The scroll modifier reports the distance left below, which sets the fade band's target.
 * Both changes are tweens sharing one frame timer, and each frame computes their values from the
 * clock. The cards must be built before the first layout, since the metrics are written into their
 * layouts.
 */
#include "app/shell/views/DesktopDictationView.h"

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"
#include "app/dictation/take/TimingCurve.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/shell/DictationPageLayout.h"
#include "app/shell/views/DictationScrollRemainingModifier.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Read by readKeyboardSetting and watched by the observer, so the status line follows a change
// made elsewhere.
constexpr const char* hotkeyKey = "globalHotkeyEnabled";
constexpr int fadeHeight = 32;

// Only watched here: the key's name itself comes from HotkeyNames, which is given the same store.
constexpr const char* fnKeySetting = "hotkeyFnKey";

// `keyCap` and `detail` are templates filled in by withKeys. `title` goes to its label as written,
// so a placeholder in it would show literally.
struct Gesture {
  const char* keyCap;
  const char* title;
  const char* detail;
};

// "{fn}", "{super}", "{alt}" and "{ctrl}" stand for the keys' names; two keys on a cap are
// parted by two spaces.
constexpr Gesture gestures[] = {
    {"{fn}", "Hold to talk", "Hold {fn} while speaking. Release to transcribe."},
    {"{fn}  {fn}", "Talk hands-free", "Double-tap {fn} to start. Tap once to finish."},
    {"{fn}  Space", "Go hands-free mid-sentence",
     "While holding {fn}, tap Space and let go. Tap {fn} once to finish, or click the X to "
     "cancel."},
    {"{alt}  {fn}", "Review before inserting",
     "While recording, press {alt} + {fn} to review. Press {fn} to confirm."},
    {"{fn}  M", "Record a meeting",
     "Press {fn} and M together to start recording a meeting in the room. Press them again to "
     "stop. Video calls ask you when they start."},
    {"{super}  {fn}", "Match the app you're in",
     "Hold {super} and press {fn}. It writes in the style of the app you're in, in your voice. "
     "Tap {fn} to finish. {ctrl} {alt} Z undoes it, {ctrl} {alt} T teaches it how you write."},
};

// Each placeholder is replaced wherever it occurs: with a key named "Fn", "{fn}  {fn}" becomes "Fn
// Fn". Text without placeholders comes back unchanged.
QString withKeys(const char* text, const HotkeyNames& keys) {
  return QString::fromUtf8(text)
      .replace("{fn}", QString::fromStdString(keys.fn()))
      .replace("{super}", QString::fromStdString(keys.command()))
      .replace("{alt}", QString::fromStdString(keys.option()))
      .replace("{ctrl}", QString::fromStdString(keys.control()));
}

// The square is 1.3 times the point size, rounded up, to leave room around the glyph: 13 points
// give 16.9, so 17 pixels.
QPixmap symbolPixmap(const char* name, double points, const DynamicColor& color) {
  const int side = static_cast<int>(std::ceil(points * 1.3));
  QPixmap pixmap(side, side);
  // A new pixmap's content is undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  SymbolGlyph::draw(painter, name, QRectF(0, 0, side, side), points, QFont::Normal,
                    toQColor(color));
  return pixmap;
}

// `t` is not clamped; 0 gives `from` and 1 gives `to`. From 24 to 20 at 0.25 gives 23.
double lerp(double from, double to, double t) {
  return from + (to - from) * t;
}

} // namespace

// The band at the bottom of the scroll area; clicks and wheel turns go through it.
class DesktopDictationView::FadeBand : public QWidget {
public:
  // A child of the page and not of the scrolled canvas, so it stays at the bottom edge while the
  // content moves beneath it.
  explicit FadeBand(DesktopDictationView& page) : QWidget(&page), page_(page) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("dictationFade");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    // The opacity is asked for at each paint and never stored here, so whoever changes the fade
    // only has to call update().
    const double opacity = page_.fadeOpacity();
    if (opacity <= 0)
      return;
    QPainter painter(this);
    painter.setOpacity(opacity);
    // Both ends of the gradient are the page's surface colour and differ only in alpha, so the
    // content dissolves into the background.
    QColor clear = toQColor(AppColor::surface);
    clear.setAlpha(0);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, toQColor(AppColor::surface));
    painter.fillRect(rect(), gradient);
  }

private:
  DesktopDictationView& page_;
};

DesktopDictationView::DesktopDictationView(std::function<void()> openKeyboardSettings,
                                           SettingsStore& settings, Clock& clock, QWidget* parent)
    : QWidget(parent), openKeyboardSettings_(std::move(openKeyboardSettings)), settings_(settings),
      clock_(clock), scroll_(new QScrollArea(this)), canvas_(new QWidget),
      column_(new QWidget(canvas_)), columnLayout_(new QVBoxLayout(column_)),
      fadeBand_(new FadeBand(*this)), frameTimer_(new QTimer(this)) {
  setObjectName("dictationPage");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, toQColor(AppColor::surface));
  setPalette(palette);

  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // relayout sizes the canvas itself. A resizable widget would have its size set by the scroll
  // area as well.
  scroll_->setWidgetResizable(false);
  scroll_->setWidget(canvas_);
  scroll_->viewport()->setAutoFillBackground(false);
  canvas_->setAutoFillBackground(false);
  // These two filters feed eventFilter: the viewport tells of the room available, the column of
  // its own height and of layout requests.
  scroll_->viewport()->installEventFilter(this);
  column_->installEventFilter(this);

  column_->setObjectName("dictationColumn");
  columnLayout_->addWidget(buildHeader());
  columnLayout_->addWidget(buildKeyboardCard());
  columnLayout_->addWidget(buildShortcutsCard());
  // Writes into both cards' layouts, which are null until the build calls above have run.
  applyLayoutMetrics();

  // The modifier measures once in its constructor, so setScrollRemaining may run before this line
  // ends. The fade band and the frame timer it uses already exist from the initializer list.
  remainingModifier_ = new DictationScrollRemainingModifier(
      *scroll_, Binding<double>{[this] { return scrollRemaining_; },
                                [this](double value) { setScrollRemaining(value); }});

  // About 60 frames a second, but only while something moves: animate starts the timer and
  // advanceAnimations stops it.
  frameTimer_->setInterval(16);
  connect(frameTimer_, &QTimer::timeout, this, [this] { advanceAnimations(); });

  readKeyboardSetting();
  // Observers may run on the thread that wrote the setting: the label changes on ours.
  QPointer<DesktopDictationView> self(this);
  settingsObserver_ = settings_.observe([self](const std::string& key) {
    if (key != hotkeyKey && key != fnKeySetting)
      return;
    // Runs at once when the setting was written on the application's thread and is queued
    // otherwise. The page may be gone by the time a queued call arrives, so `self` is tested
    // inside it.
    QMetaObject::invokeMethod(
        qApp,
        [self] {
          if (!self)
            return;
          self->readKeyboardSetting();
          self->showGestureKeys();
        },
        Qt::AutoConnection);
  });
}

DesktopDictationView::~DesktopDictationView() {
  // A call already queued for the application finds `self` null after the page is destroyed and
  // does nothing.
  settings_.stopObserving(settingsObserver_);
}

void DesktopDictationView::addNoticeCard(QWidget* card) {
  card->setParent(column_);
  // Index 0 is the header, so a card goes directly below it, and a second card lands above the
  // first. The new parent, the column, deletes it.
  columnLayout_->insertWidget(1, card);
  relayout();
}

QWidget* DesktopDictationView::buildHeader() {
  auto* header = new QWidget(column_);
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(tokenLabel("Speak where you type.", AppFont::pageTitle, AppColor::textPrimary));
  layout->addWidget(wrappedTokenLabel("Use your voice in the text field you\u2019re already "
                                      "working in, including Codex, Terminal and Gmail.",
                                      AppFont::body, AppColor::textSecondary));
  return header;
}

QWidget* DesktopDictationView::buildKeyboardCard() {
  QFrame* card = tokenRoundedFrame(AppColor::surfaceSecondary, 16, "keyboardCard", column_);
  keyboardCardLayout_ = new QVBoxLayout(card);
  keyboardCardLayout_->setSpacing(16);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(8);
  // The texts wrap where the page is narrow (half a screen), beside a button that keeps its
  // width.
  texts->addWidget(
      wrappedTokenLabel("Your keyboard, your voice", AppFont::sectionTitle, AppColor::textPrimary));
  auto* status = new QHBoxLayout;
  status->setSpacing(6);
  auto* symbol = new QLabel;
  symbol->setPixmap(symbolPixmap("keyboard", 13, AppColor::textSecondary));
  status->addWidget(symbol);
  // Left empty here: the constructor calls readKeyboardSetting once the cards are built, and that
  // fills it in.
  keyboardStatus_ = wrappedTokenLabel("", AppFont::callout, AppColor::textSecondary);
  keyboardStatus_->setObjectName("keyboardStatus");
  status->addWidget(keyboardStatus_, 1);
  texts->addLayout(status);
  row->addLayout(texts, 1);

  keyboardButton_ = new ShellButtonBody(DesktopShellButtonStyle{}, card);
  keyboardButton_->setObjectName("keyboardSettingsButton");
  keyboardButton_->setAccessibleName("Keyboard settings");
  keyboardButton_->setLabelFill([] { return toQColor(AppColor::accent); }, 10);
  QLabel* caption = tokenLabel("Keyboard settings", AppFont::bodySemibold, AppColor::textPrimary);
  // The caption lies on the accent fill, so plain black replaces the token's text colour.
  QPalette black = caption->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  caption->setPalette(black);
  caption->setContentsMargins(16, 0, 16, 0);
  caption->setFixedHeight(44);
  caption->setAlignment(Qt::AlignCenter);
  keyboardButton_->content()->addWidget(caption);
  keyboardButton_->setFixedHeight(44);
  // Taken after the margins are set, so the hint includes the 16 pixels on either side of the
  // text. It keeps the wrapping texts from squeezing the button.
  keyboardButton_->setMinimumWidth(caption->sizeHint().width());
  // Calling an empty std::function throws, so without a callback a click does nothing.
  connect(keyboardButton_, &QAbstractButton::clicked, this, [this] {
    if (openKeyboardSettings_)
      openKeyboardSettings_();
  });
  row->addWidget(keyboardButton_, 0, Qt::AlignTop);
  keyboardCardLayout_->addLayout(row);

  keyboardCardLayout_->addWidget(wrappedTokenLabel(
      "The floating pill shows listening, transcription and review status. Starting "
      "dictation still checks sign-in, microphone permission and whether a meeting "
      "is active.",
      AppFont::callout, AppColor::textSecondary));
  return card;
}

QWidget* DesktopDictationView::buildShortcutsCard() {
  QFrame* card = tokenRoundedFrame(AppColor::surfaceSecondary, 16, "shortcutsCard", column_);
  shortcutsCardLayout_ = new QVBoxLayout(card);
  shortcutsCardLayout_->addWidget(
      tokenLabel("A shortcut, wherever you work", AppFont::sectionTitle, AppColor::textPrimary));
  for (const Gesture& gesture : gestures) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    QFrame* cap = tokenRoundedFrame(AppColor::surfaceTertiary, 6, "keyCap", card);
    auto* capLayout = new QHBoxLayout(cap);
    capLayout->setContentsMargins(0, 0, 0, 0);
    // The cap and the detail start empty, because a cap's width depends on the texts of all the
    // rows. showGestureKeys fills them after the loop.
    QLabel* capText = tokenLabel("", AppFont::bodySemibold, AppColor::textPrimary);
    capText->setAlignment(Qt::AlignCenter);
    capLayout->addWidget(capText);
    row->addWidget(cap, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        wrappedTokenLabel(gesture.title, AppFont::bodySemibold, AppColor::textPrimary));
    QLabel* detail = wrappedTokenLabel("", AppFont::callout, AppColor::textSecondary);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    shortcutsCardLayout_->addLayout(row);
    // Row i must belong to gestures[i]: showGestureKeys pairs the two lists by index.
    gestureRows_.push_back({cap, capText, detail});
  }
  showGestureKeys();
  return card;
}

// Runs when the card is built and again after a watched setting changes, replacing the texts in
// place so that no row is rebuilt.
void DesktopDictationView::showGestureKeys() {
  const HotkeyNames keys(settings_);
  // Caps are 72 wide, or all as wide as the widest text where the names or the desktop's font
  // are longer.
  const QFontMetrics capMetrics(toQFont(AppFont::bodySemibold));
  // The 16 added below are 8 on each side of the text. A widest text of 50 needs 66 and leaves the
  // caps at 72; one of 90 makes every cap 106.
  int capWidth = 72;
  for (const Gesture& gesture : gestures)
    capWidth =
        std::max(capWidth, capMetrics.horizontalAdvance(withKeys(gesture.keyCap, keys)) + 16);
  for (std::size_t i = 0; i < gestureRows_.size(); ++i) {
    gestureRows_[i].cap->setFixedSize(capWidth, 36);
    gestureRows_[i].capText->setText(withKeys(gestures[i].keyCap, keys));
    gestureRows_[i].detail->setText(withKeys(gestures[i].detail, keys));
  }
}

QStringList DesktopDictationView::gestureKeyCaps() const {
  QStringList caps;
  for (const GestureRow& row : gestureRows_)
    caps << row.capText->text();
  return caps;
}

QString DesktopDictationView::keyboardStatusText() const {
  return keyboardStatus_->text();
}

void DesktopDictationView::readKeyboardSetting() {
  // A setting that was never written counts as off.
  keyboardEnabled_ = settings_.boolean(hotkeyKey).value_or(false);
  keyboardStatus_->setText(keyboardEnabled_ ? "Keyboard shortcut setting: On"
                                            : "Keyboard shortcut setting: Off");
}

// A tween at rest has the value `to`. A running one is computed from the time passed, so late or
// dropped frames do not lengthen the animation: from 1 to 0, a progress of 0.75 gives 0.25.
double DesktopDictationView::valueOf(const Tween& tween) const {
  if (!tween.running)
    return tween.to;
  const double elapsed = toSeconds(clock_.now() - tween.start);
  return lerp(tween.from, tween.to, TimingCurve::easeOut(animationSeconds).progress(elapsed));
}

double DesktopDictationView::fadeOpacity() const {
  return valueOf(fade_);
}

double DesktopDictationView::compactProgress() const {
  return valueOf(compact_);
}

void DesktopDictationView::animate(Tween& tween, double target) {
  // Only a tween resting at the target is left alone. One still running is started again from the
  // value it has reached, with the full duration ahead.
  if (tween.to == target && !tween.running)
    return;
  // With reduced motion the value jumps and the timer is not started, so the callers apply the
  // metrics or repaint the band themselves.
  if (ReduceMotion::isOn()) {
    tween = Tween{target, target, {}, false};
    return;
  }
  // Starting from the current value avoids a jump on reversal: a fade turned back at 0.6 runs from
  // 0.6 to 0.
  tween = Tween{valueOf(tween), target, clock_.now(), true};
  frameTimer_->start();
}

void DesktopDictationView::advanceAnimations() {
  // Finished tweens are marked before the metrics are applied, so the last frame uses the exact
  // target. The timer stops only when both tweens rest, as either may still need it.
  const TimePoint now = clock_.now();
  for (Tween* tween : {&compact_, &fade_})
    if (tween->running && toSeconds(now - tween->start) >= animationSeconds)
      tween->running = false;
  applyLayoutMetrics();
  fadeBand_->update();
  if (!compact_.running && !fade_.running)
    frameTimer_->stop();
}

void DesktopDictationView::applyLayoutMetrics() {
  // Halfway, at 0.5, the card padding is 22, the column spacing 20 and the shortcut spacing 16.
  // The column's outer margins stay the same in both layouts.
  const double t = compactProgress();
  const int padding = static_cast<int>(std::lround(lerp(24, 20, t)));
  columnLayout_->setContentsMargins(24, 24, 24, 40);
  columnLayout_->setSpacing(static_cast<int>(std::lround(lerp(24, 16, t))));
  keyboardCardLayout_->setContentsMargins(padding, padding, padding, padding);
  shortcutsCardLayout_->setContentsMargins(padding, padding, padding, padding);
  shortcutsCardLayout_->setSpacing(static_cast<int>(std::lround(lerp(20, 12, t))));
  relayout();
}

void DesktopDictationView::relayout() {
  // Laying out resizes the column, which may turn the page compact and ask for another pass.
  if (relayingOut_) {
    // A nested call only leaves a note, and the outer loop makes the further pass with the new
    // metrics.
    relayoutAgain_ = true;
    return;
  }
  relayingOut_ = true;
  // The limit ends the loop even if the layout keeps asking for another pass.
  for (int pass = 0; pass < 4; ++pass) {
    relayoutAgain_ = false;
    // The scroll bar floats over the column's right padding, as overlay scroll indicators do,
    // so the layout does not change width when it comes and goes.
    const int width = scroll_->width();
    const int columnWidth = std::min(width, shellPageMaxWidth);
    // The cards' sizes are cached by the column's layout until told: their spacing may just
    // have changed.
    keyboardCardLayout_->activate();
    shortcutsCardLayout_->activate();
    columnLayout_->invalidate();
    columnLayout_->activate();
    // The wrapped texts make the height depend on the width, so it is asked for at the width the
    // column is about to get.
    const int height = columnLayout_->hasHeightForWidth()
                           ? columnLayout_->totalHeightForWidth(columnWidth)
                           : columnLayout_->totalSizeHint().height();
    canvas_->resize(width, height);
    // Centres the column: a scroll area 100 pixels wider than the page's limit leaves 50 on each
    // side. A narrower one gives the column its whole width.
    column_->setGeometry((width - columnWidth) / 2, 0, columnWidth, height);
    if (!relayoutAgain_)
      break;
  }
  // Invalidating and activating the layouts posts a layout request to the column, which this
  // pass has already answered: left queued, it would start the next pass, and that the next,
  // keeping the main thread busy for good.
  QCoreApplication::removePostedEvents(column_, QEvent::LayoutRequest);
  relayingOut_ = false;
}

void DesktopDictationView::columnHeightChanged(double height) {
  // The natural height is the full layout's: not while compact, nor on the way back from it.
  if (!isCompact_ && !compact_.running)
    naturalHeight_ = height;
  updateCompact();
}

void DesktopDictationView::viewportHeightChanged(double height) {
  viewportHeight_ = height;
  updateCompact();
}

void DesktopDictationView::updateCompact() {
  const auto change = dictationCompactChange(naturalHeight_, viewportHeight_, isCompact_);
  if (!change)
    return;
  // Set before the metrics are applied, because the new layout can resize the column and come back
  // here through columnHeightChanged. That nested call must already see the new state.
  isCompact_ = *change;
  animate(compact_, isCompact_ ? 1.0 : 0.0);
  applyLayoutMetrics();
}

void DesktopDictationView::setScrollRemaining(double remaining) {
  // Stored first, since the modifier compares each new measurement with this value to decide
  // whether to report it.
  scrollRemaining_ = remaining;
  animate(fade_, dictationFadeVisible(remaining) ? 1.0 : 0.0);
  // Needed when animate has jumped to its target, as no frame will then repaint the band.
  fadeBand_->update();
}

bool DesktopDictationView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == column_ && event->type() == QEvent::LayoutRequest) {
    // A child changed size (a label's text, the style's polish): measure again.
    relayout();
  } else if (event->type() == QEvent::Resize) {
    if (watched == column_) {
      columnHeightChanged(column_->height());
    } else if (watched == scroll_->viewport()) {
      // A new width can rewrap the texts, so the column is measured first and the compact choice
      // then compares its current height with the new viewport.
      relayout();
      viewportHeightChanged(scroll_->viewport()->height());
    }
  }
  // The base class returns false, so the watched widgets still handle their own events.
  return QWidget::eventFilter(watched, event);
}

void DesktopDictationView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Fonts and styles may be settled only when the page is shown, so heights taken while it was
  // hidden are measured again.
  relayout();
}

void DesktopDictationView::resizeEvent(QResizeEvent* event) {
  // The page has no layout of its own, so both children are placed here. On a page 600 high the
  // band covers 568 to 600, and raising it keeps it above the scroll area.
  scroll_->setGeometry(rect());
  fadeBand_->setGeometry(0, height() - fadeHeight, width(), fadeHeight);
  fadeBand_->raise();
  QWidget::resizeEvent(event);
}

} // namespace orv
