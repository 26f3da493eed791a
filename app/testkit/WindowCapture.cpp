/*
 * Uses separate X connections to put up a white backdrop and to watch one window's mapping and
 * pixels. A null display marks a failed connection, which the methods of WindowCapture turn into
 * false or an empty result. Create the capture before its window maps, since waitForMap() relies
 * on the event and not on the window's current state.
 */
#include "WindowCapture.h"

// Xlib's macros (None, Bool...) stay out of the Qt and GoogleTest sources.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

namespace orv::testing {

struct WhiteDesktop::X {
  Display* display = nullptr;
};

WhiteDesktop::WhiteDesktop() : x_(std::make_unique<X>()) {
  Display* display = x_->display = XOpenDisplay(nullptr);
  if (!display)
    return;
  int screen = DefaultScreen(display);
  XSetWindowAttributes a{};
  // Keeps a window manager from moving, resizing or framing the backdrop.
  a.override_redirect = True;
  a.background_pixel = WhitePixel(display, screen);
  Window w = XCreateWindow(display, DefaultRootWindow(display), 0, 0, DisplayWidth(display, screen),
                           DisplayHeight(display, screen), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapWindow(display, w);
  // Waits until the server has handled the map request, so windows mapped afterwards stack above
  // this one.
  XSync(display, False);
}

WhiteDesktop::~WhiteDesktop() {
  if (x_->display)
    XCloseDisplay(x_->display); // the server destroys its window
}

struct WindowCapture::X {
  Display* display = nullptr;
  Window window = 0;
};

WindowCapture::WindowCapture(unsigned long window) : x_(std::make_unique<X>()) {
  x_->display = XOpenDisplay(nullptr);
  x_->window = window;
  if (!x_->display)
    return;
  XSelectInput(x_->display, window, StructureNotifyMask);
  // The selection must be in force before the constructor returns; otherwise a map request on the
  // application's connection could overtake it and its MapNotify would be missed.
  XSync(x_->display, False);
}

WindowCapture::~WindowCapture() {
  if (x_->display)
    XCloseDisplay(x_->display);
}

bool WindowCapture::waitForMap(int ms) {
  if (!x_->display)
    return false;
  // Counts turns of up to 10 ms, not clock time: ms = 100 allows eleven turns, and ms = 0 still
  // allows one.
  for (int waited = 0; waited <= ms; waited += 10) {
    // Xlib's queue is drained before polling, because events it has already read from the socket
    // would not wake poll().
    while (XPending(x_->display)) {
      XEvent ev;
      XNextEvent(x_->display, &ev);
      if (ev.type == MapNotify && ev.xmap.window == x_->window)
        return true;
    }
    pollfd p{ConnectionNumber(x_->display), POLLIN, 0};
    ::poll(&p, 1, 10);
  }
  return false;
}

std::vector<uint32_t> WindowCapture::pixels(int& width, int& height) {
  width = height = 0;
  XWindowAttributes attributes;
  if (!x_->display || !XGetWindowAttributes(x_->display, x_->window, &attributes))
    return {};
  XImage* image = XGetImage(x_->display, x_->window, 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  if (!image)
    return {};
  width = attributes.width, height = attributes.height;
  std::vector<uint32_t> out;
  out.reserve(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return out;
}

} // namespace orv::testing
