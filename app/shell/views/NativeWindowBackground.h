#pragma once

class QColor;
class QWidget;

namespace orv {

// Gives a top-level window's X window the colour as its background, so that the server fills
// the window with it from the moment it maps, before the first paint and after every resize.
// Creates the native window when it does not exist yet. Nothing happens off X11.
void setNativeWindowBackground(QWidget& window, const QColor& colour);

} // namespace orv
