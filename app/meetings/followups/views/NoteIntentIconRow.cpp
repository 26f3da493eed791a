/*
 * Lets the user preview an app's drafts from a row of icons, in a popover window of its own.
 * Hover, click and leave events end in two pieces of state, the selected app and whether it is
 * pinned; select opens and closes the popover to match and keeps the isPreviewing binding in step.
 * closePreview is the shared way out for Escape, the close button, a press elsewhere, the row
 * being hidden and the binding turned off from outside. An unpinned preview closes by a deadline
 * on the given clock, which a timer checks through tick.
 */
#include "app/meetings/followups/views/NoteIntentIconRow.h"

#include "app/dictation/take/views/AppIconBadge.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/meetings/followups/NoteIntentApps.h"
#include "app/meetings/followups/views/NoteIntentPreview.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {
namespace {

using Style = MeetingPanelStyle;

// One app's icon: its badge in a 28 × 28 square, dimmed while another app is previewed.
class IntentIcon : public QAbstractButton {
public:
  IntentIcon(MeetingAction::App app, QWidget* parent) : QAbstractButton(parent), app_(app) {
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QString::fromStdString("intent:" + MeetingAction::rawValue(app)));
    setAccessibleName(
        QString::fromStdString("Preview " + MeetingAction::displayName(app) + " actions"));
    setAccessibleDescription("Opens draft content. Nothing is sent.");
  }
  MeetingAction::App app() const { return app_; }
  double opacity = 1;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(opacity);
    AppIconBadge{app_, 22}.paint(p, QRectF(rect()).center());
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      return click();
    QAbstractButton::keyPressEvent(event);
  }

private:
  MeetingAction::App app_;
};

// The popover's window: frameless, shown without taking focus from the note.
class PopoverWindow : public QWidget {
public:
  explicit PopoverWindow(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName("intentPopover");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // If the window is closed rather than hidden it deletes itself, and popover_, a QPointer,
    // turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    Style::paintSurface(this);
  }
  std::function<void()> onEnter, onLeave, onEscape;

protected:
  void enterEvent(QEnterEvent*) override {
    if (onEnter)
      onEnter();
  }
  void leaveEvent(QEvent*) override {
    if (onLeave)
      onLeave();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && onEscape)
      return onEscape();
    QWidget::keyPressEvent(event);
  }
};

} // namespace

NoteIntentIconRow::NoteIntentIconRow(IntentsExtractResponse intents, Binding<bool> isPreviewing,
                                     IntegrationManager* manager, const Clock& clock,
                                     QWidget* parent)
    : QScrollArea(parent), intents_(std::move(intents)), isPreviewing_(std::move(isPreviewing)),
      manager_(manager), clock_(clock) {
  setObjectName("noteIntentIconRow");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Ranked once, for the wall time at construction; the icons do not change afterwards.
  apps_ = NoteIntentApps::topApps(intents_, clock_.wallNow());
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(2);
  for (auto app : apps_) {
    auto* icon = new IntentIcon(app, row);
    icon->installEventFilter(this);
    QObject::connect(icon, &QAbstractButton::clicked, this, [this, app] { clickIcon(app); });
    line->addWidget(icon);
    icons_.push_back(icon);
  }
  setWidget(row);
  // Each icon takes 28 plus a gap of 2, less the last gap: three apps give 3 * 30 - 2 = 88. No
  // apps would give -2, so the width is held at 28 or more.
  const int width = std::max(28, int(apps_.size()) * 30 - 2);
  setFixedSize(width, 28);
  dismissTimer_.setSingleShot(true);
  QObject::connect(&dismissTimer_, &QTimer::timeout, this, [this] { tick(); });
  // Someone else may switch the binding off while a preview is open. The test of selectedApp_ also
  // stops this handler when the row's own closing wrote the false.
  if (isPreviewing_.changed)
    previewingConnection_ = isPreviewing_.changed->connect([this] {
      if (selectedApp_ && !isPreviewing_.get())
        closePreview();
    });
  // Presses anywhere in the application must be seen to dismiss the popover. An icon's enter and
  // leave can therefore arrive twice, which hoverIcon and leaveIcon tolerate.
  qApp->installEventFilter(this);
}

NoteIntentIconRow::~NoteIntentIconRow() {
  if (isPreviewing_.changed)
    isPreviewing_.changed->disconnect(previewingConnection_);
  // Deleted here because its callbacks use the row's members; the base class would delete it as a
  // child only after those members are gone.
  if (popover_)
    delete popover_;
}

QAbstractButton* NoteIntentIconRow::iconButton(MeetingAction::App app) const {
  for (auto* icon : icons_)
    if (static_cast<IntentIcon*>(icon)->app() == app)
      return icon;
  return nullptr;
}

double NoteIntentIconRow::iconOpacity(MeetingAction::App app) const {
  auto* icon = iconButton(app);
  return icon ? static_cast<IntentIcon*>(icon)->opacity : 0;
}

// preview_ is a plain pointer into the popover, so it counts only while popover_ is set.
NoteIntentPreview* NoteIntentIconRow::preview() const {
  return popover_ ? preview_ : nullptr;
}

// Coming back to an icon stops a pending close. While a preview is pinned, hovering over other
// icons does not switch it.
void NoteIntentIconRow::hoverIcon(MeetingAction::App app) {
  cancelDismissal();
  if (!pinned_)
    select(app);
}

void NoteIntentIconRow::leaveIcon() {
  if (!pinned_)
    dismissAfterDelay();
}

// A click on the hovered app pins the popover already open, since select then sees no change. A
// second click closes it, and a click on another app switches to that app and stays pinned.
void NoteIntentIconRow::clickIcon(MeetingAction::App app) {
  cancelDismissal();
  if (selectedApp_ == app && pinned_)
    return closePreview();
  pinned_ = true;
  select(app);
}

void NoteIntentIconRow::enterPopover() {
  cancelDismissal();
}

void NoteIntentIconRow::leavePopover() {
  if (!pinned_)
    dismissAfterDelay();
}

void NoteIntentIconRow::pin() {
  pinned_ = true;
  cancelDismissal();
}

void NoteIntentIconRow::closePreview() {
  cancelDismissal();
  pinned_ = false;
  select(std::nullopt);
  // select writes the binding only when the selection changes; this covers a binding that is true
  // with nothing selected.
  if (isPreviewing_.set && isPreviewing_.get())
    isPreviewing_.set(false);
}

// The clock decides, not the timer. Called 300 ms after the pointer left, it starts the timer
// again for the remaining 50 ms. The rest is rounded up, so 0.4 ms becomes 1 ms and not a timer of
// 0.
void NoteIntentIconRow::tick() {
  if (!dismissAt_)
    return;
  const TimePoint now = clock_.now();
  if (now < *dismissAt_) {
    dismissTimer_.start(
        int(std::chrono::ceil<std::chrono::milliseconds>(*dismissAt_ - now).count()));
    return;
  }
  dismissAt_.reset();
  closePreview();
}

void NoteIntentIconRow::select(std::optional<MeetingAction::App> app) {
  const bool changed = app != selectedApp_;
  selectedApp_ = app;
  for (auto* icon : icons_) {
    auto* intent = static_cast<IntentIcon*>(icon);
    intent->opacity = !app || intent->app() == *app ? 1.0 : 0.45;
    intent->update();
  }
  // Selecting the same app again keeps its popover, so repeated hovering does not rebuild it.
  if (!changed)
    return;
  hidePopover();
  if (app)
    showPopover();
  // Moving from one app to another leaves the binding true and writes nothing.
  if (isPreviewing_.set && isPreviewing_.get() != app.has_value())
    isPreviewing_.set(app.has_value());
}

// Each leave starts the full 350 ms afresh, from the icon as from the popover. Deadline and timer
// are set together, and cancelDismissal clears both.
void NoteIntentIconRow::dismissAfterDelay() {
  cancelDismissal();
  dismissAt_ = clock_.now() + dismissDelay;
  dismissTimer_.start(
      int(std::chrono::duration_cast<std::chrono::milliseconds>(dismissDelay).count()));
}

void NoteIntentIconRow::cancelDismissal() {
  dismissAt_.reset();
  dismissTimer_.stop();
}

// Needs selectedApp_ to be set and to have an icon; select stores it before calling this.
void NoteIntentIconRow::showPopover() {
  auto* window = new PopoverWindow(this);
  window->onEnter = [this] { enterPopover(); };
  window->onLeave = [this] { leavePopover(); };
  window->onEscape = [this] { closePreview(); };
  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 12, 12, 0);
  column->setSpacing(4);
  auto* close = new QToolButton(window);
  close->setObjectName("closePreview");
  close->setAccessibleName("Close preview");
  close->setToolTip("Close preview");
  close->setAutoRaise(true);
  QPixmap glyph(28, 28);
  glyph.setDevicePixelRatio(2);
  glyph.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is made into an icon.
    QPainter p(&glyph);
    SymbolGlyph::draw(p, "xmark", QRectF(0, 0, 14, 14), 10, QFont::Medium, Style::textSecondary());
  }
  close->setIcon(QIcon(glyph));
  QObject::connect(close, &QToolButton::clicked, this, [this] { closePreview(); });
  column->addWidget(close, 0, Qt::AlignRight);
  preview_ = new NoteIntentPreview(
      intents_, *selectedApp_, [this] { pin(); }, manager_, window);
  column->addWidget(preview_);
  popover_ = window;
  // The size has to be settled first, as the position is worked out from it.
  window->adjustSize();
  // Above the icon when there is room, else below it.
  auto* icon = iconButton(*selectedApp_);
  const QPoint top = icon->mapToGlobal(QPoint(icon->width() / 2, 0));
  // For a popover of 200 × 150 and an icon whose top centre is (500, 400) this gives (400, 246).
  // With the icon's top at 100, y would be -54, above a screen that starts at 0, so the popover
  // goes below the icon at 100 + 28 + 4 = 132.
  QPoint at(top.x() - window->width() / 2, top.y() - window->height() - 4);
  if (const QScreen* screen = icon->screen(); screen && at.y() < screen->availableGeometry().top())
    at.setY(icon->mapToGlobal(QPoint(0, icon->height())).y() + 4);
  window->move(at);
  window->show();
}

// Deletion waits for the event loop, since a click on the close button inside the window may still
// be running. The pointers are cleared at once, so showPopover can set new ones.
void NoteIntentIconRow::hidePopover() {
  if (popover_) {
    popover_->hide();
    popover_->deleteLater();
    popover_ = nullptr;
    preview_ = nullptr;
  }
}

bool NoteIntentIconRow::eventFilter(QObject* watched, QEvent* event) {
  // The application-wide filter also sees icons of other rows; the parent check keeps to this
  // row's own.
  if (auto* icon = dynamic_cast<IntentIcon*>(watched); icon && icon->parent() == widget()) {
    if (event->type() == QEvent::Enter)
      hoverIcon(icon->app());
    else if (event->type() == QEvent::Leave)
      leaveIcon();
  } else if (event->type() == QEvent::MouseButtonPress && popover_ && popover_->isVisible()) {
    // A click outside the popover and the row dismisses it.
    auto* target = qobject_cast<QWidget*>(watched);
    // isAncestorOf is false for the widget itself, hence the separate test for the popover.
    // Presses inside the row are left to clickIcon: closing on the press would make the click that
    // follows open the preview again.
    if (target && !popover_->isAncestorOf(target) && target != popover_ && !isAncestorOf(target))
      closePreview();
  }
  return QScrollArea::eventFilter(watched, event);
}

// The popover is a separate window and would not go away with the row by itself.
void NoteIntentIconRow::hideEvent(QHideEvent* event) {
  closePreview();
  QScrollArea::hideEvent(event);
}

} // namespace orv
