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
  // A TrueColor pixel; the server drops the alpha byte on windows without an alpha channel.
  const uint32_t pixel = 0xFF000000u | (uint32_t(colour.red()) << 16) |
                         (uint32_t(colour.green()) << 8) | uint32_t(colour.blue());
  xcb_change_window_attributes(x11->connection(), id, XCB_CW_BACK_PIXEL, &pixel);
  xcb_flush(x11->connection());
}

} // namespace orv
