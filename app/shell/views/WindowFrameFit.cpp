/*
 * Waits for the window manager to publish a window's frame size, then moves or shrinks the window
 * once so that frame and content fit the screen's available area. arm() tries at once and
 * otherwise leaves armed_ set; the native event filter then calls fit() on each property change of
 * the window until the frame is known. The window is held by reference and must outlive this
 * object.
 */
#include "app/shell/views/WindowFrameFit.h"

#include "app/shell/DesktopWindowSizing.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace orv {
namespace {

// Null when there is no application or Qt runs on another platform than X11; the constructor and
// arm() then do nothing.
xcb_connection_t* qtConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frameExtentsAtom(xcb_connection_t* c) {
  static constexpr char name[] = "_NET_FRAME_EXTENTS";
  // The 0 asks the server to create the atom if it does not exist yet, and the length leaves out
  // the terminating null. XCB replies are allocated with malloc, hence std::free.
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  std::free(reply);
  return atom;
}

// The window manager's frame in the window's logical pixels; none before it has framed it.
std::optional<QMargins> frameExtents(const QWidget& window) {
  xcb_connection_t* c = qtConnection();
  const xcb_atom_t extents = c ? frameExtentsAtom(c) : XCB_ATOM_NONE;
  if (extents == XCB_ATOM_NONE)
    return std::nullopt;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, xcb_window_t(window.winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  if (!reply)
    return std::nullopt;
  std::optional<QMargins> margins;
  // Four 32-bit values make 16 bytes. A missing property has format 0 and leaves the margins
  // unset.
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // Device pixels to the window's own, a part pixel counted whole.
    const double ratio = window.devicePixelRatioF();
    const auto logical = [ratio](uint32_t px) { return int(std::ceil(px / ratio)); };
    // The property lists left, right, top, bottom while QMargins takes left, top, right, bottom,
    // so the middle two are swapped. At ratio 2 a 37 pixel title bar becomes ceil(18.5) = 19.
    margins = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
  }
  std::free(reply);
  return margins;
}

WindowRect toRect(const QRect& r) {
  return {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

} // namespace

WindowFrameFit::WindowFrameFit(QWidget& window) : window_(window) {
  if (qtConnection())
    qGuiApp->installNativeEventFilter(this);
}

WindowFrameFit::~WindowFrameFit() {
  if (qGuiApp)
    qGuiApp->removeNativeEventFilter(this);
}

void WindowFrameFit::arm() {
  if (!qtConnection())
    return;
  armed_ = true;
  fit(); // the window manager may have framed it already
}

bool WindowFrameFit::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  // The window manager tells its frame in a property of the window.
  if (!armed_ || type != "xcb_generic_event_t")
    return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The mask strips the bit that marks events sent by another client. The changed property's name
  // is not looked at: fit() returns early while the extents are absent. The filter returns false
  // throughout, so Qt still handles the event.
  if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
      reinterpret_cast<const xcb_property_notify_event_t*>(event)->window ==
          xcb_window_t(window_.winId()))
    fit();
  return false;
}

void WindowFrameFit::fit() {
  QScreen* screen = window_.screen();
  // These returns leave armed_ set, so a later property change tries again.
  if (!armed_ || !screen || window_.isFullScreen() || window_.isMaximized())
    return;
  const std::optional<QMargins> extents = frameExtents(window_);
  if (!extents)
    return; // not framed yet
  // Cleared before setGeometry(), so property changes that follow the move do not fit the window a
  // second time.
  armed_ = false;
  const WindowRect frame = toRect(window_.geometry().marginsAdded(*extents));
  const WindowRect fitted = DesktopWindowSizing::fitted(frame, toRect(screen->availableGeometry()));
  if (fitted == frame)
    return;
  // geometry() and setGeometry() exclude the frame, so the margins added for fitting come off
  // again: a fitted frame of 0,0 1280x720 with a 30 pixel title bar alone gives a window at 0,30
  // of 1280x690.
  window_.setGeometry(QRect(int(fitted.x), int(fitted.y), int(fitted.width), int(fitted.height)) -
                      *extents);
}

} // namespace orv
