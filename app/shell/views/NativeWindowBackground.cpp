#include "app/shell/views/NativeWindowBackground.h"

#include <QColor>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace orv {

void setNativeWindowBackground(QWidget& window, const QColor& colour) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection())
    return;
  auto id = static_cast<xcb_window_t>(window.winId());
  // A pixel of the 24-bit TrueColor visual the window is made with (it is opaque).
  const uint32_t pixel =
      (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) | uint32_t(colour.blue());
  xcb_change_window_attributes(x11->connection(), id, XCB_CW_BACK_PIXEL, &pixel);
  xcb_flush(x11->connection());
}

} // namespace orv
