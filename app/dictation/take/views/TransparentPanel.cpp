#include "app/dictation/take/views/TransparentPanel.h"
#include "platform/workspace/DesktopSession.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cmath>

namespace orv {
namespace {

double primaryBottom() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().y() + s->geometry().height() : 0;
}

// _NET_WM_STATE sticky, skip-taskbar and skip-pager, set before the window is mapped.
void markSticky(WId window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return;
  Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  Atom values[] = {XInternAtom(d, "_NET_WM_STATE_STICKY", False),
                   XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False),
                   XInternAtom(d, "_NET_WM_STATE_SKIP_PAGER", False),
                   XInternAtom(d, "_NET_WM_STATE_ABOVE", False)};
  XChangeProperty(d, Window(window), state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values), 4);
  Atom desktop = XInternAtom(d, "_NET_WM_DESKTOP", False);
  long all = 0xFFFFFFFF;
  XChangeProperty(d, Window(window), desktop, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&all), 1);
  XFlush(d);
  XCloseDisplay(d);
}

} // namespace

TransparentPanel::TransparentPanel(QWidget* parent) : QWidget(parent) {
  // In a Wayland session the compositor manages XWayland's ordinary windows and gives a new
  // one the keyboard focus (sway does), which would take the paste from the field the user is
  // in: there the panels are left unmanaged, as utility windows that no compositor focuses.
  const bool unmanaged = DesktopSession::current().wayland;
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint |
                 (unmanaged ? Qt::X11BypassWindowManagerHint : Qt::WindowFlags()));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Never the active window, so Qt would show none of its controls' help (the key each one
  // answers to) without this.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  setFocusPolicy(Qt::NoFocus);
}

TransparentPanel::~TransparentPanel() {
  setAcceptsKeyboard(false);
}

void TransparentPanel::setScreenFrame(const ScreenRect& frame) {
  const ScreenRect qt = flippedRect(frame, primaryBottom());
  setGeometry(int(std::lround(qt.x)), int(std::lround(qt.y)), int(std::lround(qt.width)),
              int(std::lround(qt.height)));
}

ScreenRect TransparentPanel::screenFrame() const {
  const QRect g = geometry();
  return flippedRect({double(g.x()), double(g.y()), double(g.width()), double(g.height())},
                     primaryBottom());
}

void TransparentPanel::setInteractiveRect(const QRectF& rect) {
  interactiveRect_ = rect;
  applyShapes();
}

void TransparentPanel::setIgnoresMouse(bool ignores) {
  ignoresMouse_ = ignores;
  applyShapes();
}

void TransparentPanel::setDrawnRegion(const QRegion& region) {
  if (region == drawnRegion_)
    return;
  drawnRegion_ = region;
  applyShapes();
}

void TransparentPanel::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  setWindowOpacity(alpha_);
  applyShapes();
}

void TransparentPanel::fadeIn(Clock& clock) {
  fade(clock, 1, TimingCurve::easeOut(0.15), nullptr);
}

void TransparentPanel::fadeOut(Clock& clock, std::function<void()> done) {
  fade(clock, 0, TimingCurve::easeIn(0.15), std::move(done));
}

void TransparentPanel::fade(Clock& clock, double target, const TimingCurve& curve,
                            std::function<void()> done) {
  if (!fadeTimer_) {
    fadeTimer_ = new QTimer(this);
    fadeTimer_->setInterval(16);
  }
  fadeTimer_->disconnect();
  fadeValue_.set(alpha_);
  fadeValue_.animate(target, curve, clock.now());
  fadeDone_ = std::move(done);
  connect(fadeTimer_, &QTimer::timeout, this, [this, &clock] {
    setAlpha(fadeValue_.value(clock.now()));
    if (!fadeValue_.isSettled(clock.now()))
      return;
    fadeTimer_->stop();
    if (auto done = std::move(fadeDone_))
      done();
  });
  fadeTimer_->start();
}

void TransparentPanel::applyShapes() {
  if (!region_)
    return;
  region_->setDevicePixelRatio(devicePixelRatioF());
  const QRectF input = ignoresMouse_ ? QRectF() : interactiveRect_;
  region_->setInteractiveRect({input.x(), input.y(), input.width(), input.height()});
  // Without a compositor a transparent window shows black and ignores its opacity: clip it to
  // what is drawn, nothing at all while it is faded out.
  std::vector<ScreenRect> drawn;
  if (alpha_ > 0)
    for (const QRect& r : drawnRegion_.isEmpty() ? QRegion(rect()) : drawnRegion_)
      drawn.push_back({double(r.x()), double(r.y()), double(r.width()), double(r.height())});
  region_->setDrawnRects(drawn);
}

void TransparentPanel::showWithoutActivating() {
  winId(); // create the native window so its state can be set before mapping
  markSticky(winId());
  show();
}

void TransparentPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!region_) {
    region_ = std::make_unique<OverlayRegion>(uint64_t(winId()));
    // A screen of another scale counts the same shapes in other device pixels.
    if (QWindow* window = windowHandle())
      connect(window, &QWindow::screenChanged, this, [this] { applyShapes(); });
  }
  applyShapes();
}

void TransparentPanel::hideEvent(QHideEvent* event) {
  setAcceptsKeyboard(false); // a grab never outlives the mapped window
  QWidget::hideEvent(event);
}

void TransparentPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (QObject* child : children())
    if (auto* w = qobject_cast<QWidget*>(child))
      w->setGeometry(rect());
  applyShapes();
}

bool TransparentPanel::setAcceptsKeyboard(bool accepts) {
  if (!accepts) {
    acceptsKeyboard_ = false;
    delete grabNotifier_;
    grabNotifier_ = nullptr;
    grab_.reset();
    return true;
  }
  if (acceptsKeyboard_)
    return true;
  grab_ = std::make_unique<KeyboardGrab>();
  if (!isVisible() || !grab_->grab(uint64_t(winId()), [this](uint16_t c) { keyFromGrab(c); })) {
    grab_.reset();
    return false;
  }
  acceptsKeyboard_ = true;
  grabNotifier_ = new QSocketNotifier(grab_->fd(), QSocketNotifier::Read, this);
  connect(grabNotifier_, &QSocketNotifier::activated, this, [this] {
    if (grab_)
      grab_->dispatch();
  });
  return true;
}

void TransparentPanel::keyFromGrab(uint16_t code) {
  if (onKeyDown)
    onKeyDown(code); // an unhandled key is dropped: nothing else reads the panel's keys
}

void TransparentPanel::mousePressEvent(QMouseEvent* event) {
  // The background drags the panel; the content has taken every press it handles.
  if (event->button() == Qt::LeftButton && windowHandle())
    windowHandle()->startSystemMove();
  event->accept();
}

} // namespace orv
