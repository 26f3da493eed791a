#include "platform/screens/X11Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <map>
#include <string>

namespace orv {
namespace {

ScreenRect fromQt(const QRect& r, double primaryBottom) {
  return flippedRect({double(r.x()), double(r.y()), double(r.width()), double(r.height())},
                     primaryBottom);
}

// Output name -> RandR output id, read on a short-lived connection of our own.
std::map<std::string, uint32_t> outputIds() {
  std::map<std::string, uint32_t> ids;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return ids;
  int eventBase = 0, errorBase = 0;
  if (XRRQueryExtension(display, &eventBase, &errorBase)) {
    if (XRRScreenResources* res =
            XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display))) {
      for (int i = 0; i < res->noutput; ++i) {
        if (XRROutputInfo* info = XRRGetOutputInfo(display, res, res->outputs[i])) {
          ids[std::string(info->name, size_t(info->nameLen))] = uint32_t(res->outputs[i]);
          XRRFreeOutputInfo(info);
        }
      }
      XRRFreeScreenResources(res);
    }
  }
  XCloseDisplay(display);
  return ids;
}

// A window may go away while it is read.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// The desktop's active window as the window manager keeps it; None where it names none (no
// window manager, or the focus on a window X does not know, as a native Wayland one).
Window activeWindow(Display* d, Window root) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  Window w = None;
  if (XGetWindowProperty(d, root, active, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 1)
    w = Window(*reinterpret_cast<unsigned long*>(data));
  if (data)
    XFree(data);
  return w;
}

// The name of the smallest RandR monitor holding the middle of the active window (one monitor
// may span others), in the server's own pixels.
std::optional<std::string> activeWindowMonitor() {
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return std::nullopt;
  auto previous = XSetErrorHandler(ignoreErrors);
  std::optional<std::string> name;
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  Window child = None;
  int x = 0, y = 0, eventBase = 0, errorBase = 0, count = 0;
  if (const Window w = activeWindow(d, root);
      w != None && XGetWindowAttributes(d, w, &a) &&
      XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child) &&
      XRRQueryExtension(d, &eventBase, &errorBase)) {
    const long cx = x + a.width / 2, cy = y + a.height / 2;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(d, root, True, &count)) {
      const XRRMonitorInfo* best = nullptr;
      for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        const bool holds = cx >= m.x && cx < m.x + m.width && cy >= m.y && cy < m.y + m.height;
        if (holds && (!best || long(m.width) * m.height < long(best->width) * best->height))
          best = &m;
      }
      if (best)
        if (char* atom = XGetAtomName(d, best->name)) {
          name = atom;
          XFree(atom);
        }
      XRRFreeMonitors(monitors);
    }
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return name;
}

double primaryBottom() {
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->geometry().y() + primary->geometry().height() : 0;
}

} // namespace

// Qt connections live on a context object so they end with this instance.
struct X11Screens::Watch {
  QObject context;
};

X11Screens& X11Screens::shared() {
  static X11Screens screens;
  return screens;
}

X11Screens::X11Screens() : watch_(std::make_unique<Watch>()) {
  auto hook = [this](QScreen* screen) {
    for (auto signal : {&QScreen::geometryChanged, &QScreen::availableGeometryChanged})
      QObject::connect(screen, signal, &watch_->context, [this] { changed.notify(); });
  };
  for (QScreen* screen : QGuiApplication::screens())
    hook(screen);
  auto* app = qGuiApp;
  QObject::connect(app, &QGuiApplication::screenAdded, &watch_->context, [this, hook](QScreen* s) {
    hook(s);
    changed.notify();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, &watch_->context,
                   [this] { changed.notify(); });
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, &watch_->context,
                   [this] { changed.notify(); });
}

X11Screens::~X11Screens() = default;

std::vector<Screen> X11Screens::screens() const {
  std::vector<Screen> result;
  for (auto& named : namedScreens())
    result.push_back(std::move(named.second));
  return result;
}

std::optional<Screen> X11Screens::focusedWindowScreen() const {
  std::optional<std::string> name = focusedOutput_ ? focusedOutput_() : std::nullopt;
  if (!name)
    name = activeWindowMonitor();
  if (!name)
    return std::nullopt;
  for (auto& [screenName, screen] : namedScreens())
    if (screenName == *name)
      return screen;
  return std::nullopt;
}

void X11Screens::setFocusedOutput(std::function<std::optional<std::string>()> name) {
  focusedOutput_ = std::move(name);
}

std::vector<std::pair<std::string, Screen>> X11Screens::namedScreens() const {
  std::vector<std::pair<std::string, Screen>> result;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return result;
  const double bottom = primaryBottom();
  const auto ids = outputIds();
  QList<QScreen*> ordered = QGuiApplication::screens();
  ordered.removeAll(primary);
  ordered.prepend(primary);
  for (QScreen* qs : ordered) {
    Screen s;
    s.frame = fromQt(qs->geometry(), bottom);
    s.visibleFrame = fromQt(qs->availableGeometry(), bottom);
    if (qs == primary)
      s.topSafeAreaInset = virtualNotchInset(s.frame, s.visibleFrame);
    const std::string name = qs->name().toStdString();
    if (auto it = ids.find(name); it != ids.end())
      s.displayID = it->second;
    result.emplace_back(name, s);
  }
  return result;
}

ScreenPoint X11Screens::pointerLocation() const {
  const QPoint p = QCursor::pos();
  // A point is a zero-sized rectangle: its flipped y is the far edge minus y.
  return {double(p.x()), primaryBottom() - double(p.y())};
}

} // namespace orv
