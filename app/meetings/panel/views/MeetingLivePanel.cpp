#include "app/meetings/panel/views/MeetingLivePanel.h"

#include "platform/overlay/FocusedWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef KeyPress // Xlib's event macros hide Qt's event types
#undef KeyRelease

#include <cmath>

namespace orv {
namespace {

double primaryBottom() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().y() + s->geometry().height() : 0;
}

// _NET_WM_STATE above, sticky, skip-taskbar and skip-pager, and every desktop, set before the
// window is mapped. Nothing without an X display (offscreen tests).
void markAboveOnEveryDesktop(WId window) {
  if (QGuiApplication::platformName() != "xcb")
    return;
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return;
  Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  Atom values[] = {XInternAtom(d, "_NET_WM_STATE_ABOVE", False),
                   XInternAtom(d, "_NET_WM_STATE_STICKY", False),
                   XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False),
                   XInternAtom(d, "_NET_WM_STATE_SKIP_PAGER", False)};
  XChangeProperty(d, ::Window(window), state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values), 4);
  Atom desktop = XInternAtom(d, "_NET_WM_DESKTOP", False);
  long all = 0xFFFFFFFF;
  XChangeProperty(d, ::Window(window), desktop, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&all), 1);
  XFlush(d);
  XCloseDisplay(d);
}

} // namespace

MeetingLivePanel::MeetingLivePanel(std::shared_ptr<MeetingLiveModel> model,
                                   MeetingPanelView::Services services, const ScreenRect& frame)
    : view_(new MeetingPanelView(std::move(model), services, this)) {
  setWindowTitle("Live Meeting");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFrame(frame);
  qApp->installEventFilter(this);
}

MeetingLivePanel::~MeetingLivePanel() {
  qApp->removeEventFilter(this);
}

MeetingPanelController::WindowFactory
MeetingLivePanel::factory(MeetingPanelView::Services services) {
  return [services](std::shared_ptr<MeetingLiveModel> model, const ScreenRect& frame) {
    return std::make_unique<MeetingLivePanel>(std::move(model), services, frame);
  };
}

ScreenRect MeetingLivePanel::frame() const {
  const QRect g = geometry();
  return flippedRect({double(g.x()), double(g.y()), double(g.width()), double(g.height())},
                     primaryBottom());
}

void MeetingLivePanel::setFrame(const ScreenRect& frame) {
  const ScreenRect qt = flippedRect(frame, primaryBottom());
  setGeometry(int(std::lround(qt.x)), int(std::lround(qt.y)), int(std::lround(qt.width)),
              int(std::lround(qt.height)));
}

void MeetingLivePanel::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  setWindowOpacity(alpha_);
}

void MeetingLivePanel::orderFront() {
  if (!QWidget::isVisible()) {
    winId(); // the native window, so its state is set before it is mapped
    markAboveOnEveryDesktop(winId());
    show();
  }
  raise();
}

void MeetingLivePanel::orderOut() {
  hide();
}

void MeetingLivePanel::revealSegment(const std::string& segmentID) {
  view_->revealSegment(segmentID);
}

void MeetingLivePanel::makeKey() {
  if (FocusedWindow::current() == uint64_t(winId()))
    return;
  activateWindow();
  FocusedWindow::set(uint64_t(winId()));
}

bool MeetingLivePanel::eventFilter(QObject* watched, QEvent* event) {
  // A press acts on its control first (the filter passes it on), then the panel takes the
  // keyboard so Escape and the tab shortcuts reach it.
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && QGuiApplication::platformName() == "xcb")
    makeKey();
  return false;
}

void MeetingLivePanel::keyPressEvent(QKeyEvent* event) {
  // Reached by keys no control of the panel took (an editor keeps its own Escape).
  if (event->key() != Qt::Key_Escape) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept(); // consumed, also with nobody to hide the panel
  if (onEscape)
    onEscape();
}

void MeetingLivePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace orv
