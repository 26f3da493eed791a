/*
 * Turns Qt's top-down screen layout into bottom-up frames measured from the primary screen's lower
 * edge, and joins each screen to its RandR output id by name. Both the screen list and the focus
 * lookup go through one name-keyed list that is rebuilt on every call, so no layout is kept
 * between calls. The focus lookup works in the X server's pixels on a connection of its own, and
 * only a monitor's name crosses back to Qt's side. Qt's screen signals are reduced to a bare
 * `changed` notification that carries no layout.
 */
#include "platform/screens/X11Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>

// Xlib after Qt: its macros (Status, None) would clash with Qt's names.
#include "platform/workspace/X11WindowItems.h"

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
  // Without a connection the map stays empty, and screens are still listed, just without an id
  // from here.
  if (!display)
    return ids;
  int eventBase = 0, errorBase = 0;
  if (XRRQueryExtension(display, &eventBase, &errorBase)) {
    // The "Current" call returns the configuration the server already holds instead of probing the
    // outputs again, which can be slow.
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

// The middle of the active window, in the server's pixels.
std::optional<std::pair<long, long>> activeWindowMiddle(Display* d, Window root) {
  const auto w = x11ActiveWindow(d);
  XWindowAttributes a;
  Window child = None;
  int x = 0, y = 0;
  // A window manager may reparent the window into a frame, so its own x and y can be relative to
  // that frame; translating its corner (0, 0) gives root coordinates. A corner at 100 with width
  // 801 gives 100 + 400 = 500.
  if (!w || !XGetWindowAttributes(d, *w, &a) ||
      !XTranslateCoordinates(d, *w, root, 0, 0, &x, &y, &child))
    return std::nullopt;
  return std::pair{long(x + a.width / 2), long(y + a.height / 2)};
}

// The name of the smallest RandR monitor holding `point` (one monitor may span others).
std::optional<std::string> monitorHolding(Display* d, Window root, std::pair<long, long> point) {
  int eventBase = 0, errorBase = 0, count = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase))
    return std::nullopt;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, root, True, &count);
  if (!monitors)
    return std::nullopt;
  const auto [px, py] = point;
  const XRRMonitorInfo* best = nullptr;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    // The far edges are exclusive: a 1920-wide monitor at 0 holds x 1919 but not 1920, so
    // neighbours never both claim a point.
    const bool holds = px >= m.x && px < m.x + m.width && py >= m.y && py < m.y + m.height;
    if (holds && (!best || long(m.width) * m.height < long(best->width) * best->height))
      best = &m;
  }
  std::optional<std::string> name;
  // `best` points into `monitors`, so its name has to be read before the array is freed.
  if (best)
    if (char* atom = XGetAtomName(d, best->name)) {
      name = atom;
      XFree(atom);
    }
  XRRFreeMonitors(monitors);
  return name;
}

// The monitor of the focused area where one is given, else of the active window.
std::optional<std::string> focusedMonitor(const std::optional<ScreenRect>& area) {
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return std::nullopt;
  // The active window can close between being read and being queried, and Xlib's default handler
  // would end the process on that error. The handler is process-wide, so the previous one is put
  // back below.
  auto previous = XSetErrorHandler(ignoreX11Errors);
  const Window root = DefaultRootWindow(d);
  std::optional<std::pair<long, long>> middle;
  if (area)
    middle = std::pair{long(area->midX()), long(area->midY())};
  else
    middle = activeWindowMiddle(d, root);
  std::optional<std::string> name = middle ? monitorHolding(d, root, *middle) : std::nullopt;
  // Flushes the requests and waits for their errors while the ignoring handler is still installed.
  XSync(d, False);
  XSetErrorHandler(previous);
  XCloseDisplay(d);
  return name;
}

double primaryBottom() {
  QScreen* primary = QGuiApplication::primaryScreen();
  // Not QRect::bottom(), which is one less: a 1080-high screen at y 0 gives 1080, not 1079.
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
    // Both signals have the same signature, which lets one list hold them.
    for (auto signal : {&QScreen::geometryChanged, &QScreen::availableGeometryChanged})
      QObject::connect(screen, signal, &watch_->context, [this] { changed.notify(); });
  };
  for (QScreen* screen : QGuiApplication::screens())
    hook(screen);
  auto* app = qGuiApp;
  // `hook` is captured by copy because the constructor's local is gone when a screen is added
  // later.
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
  const std::optional<std::string> name =
      focusedMonitor(focusedArea_ ? focusedArea_() : std::nullopt);
  if (!name)
    return std::nullopt;
  // Matched by name rather than by position, since Qt's geometry may be scaled while the point was
  // in server pixels.
  for (auto& [screenName, screen] : namedScreens())
    if (screenName == *name)
      return screen;
  return std::nullopt;
}

void X11Screens::setFocusedArea(std::function<std::optional<ScreenRect>()> area) {
  focusedArea_ = std::move(area);
}

std::vector<std::pair<std::string, Screen>> X11Screens::namedScreens() const {
  std::vector<std::pair<std::string, Screen>> result;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return result;
  // Read once, so that all the frames in one list share the same baseline.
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
