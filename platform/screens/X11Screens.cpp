#include "platform/screens/X11Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>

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
    if (auto it = ids.find(qs->name().toStdString()); it != ids.end())
      s.displayID = it->second;
    result.push_back(s);
  }
  return result;
}

ScreenPoint X11Screens::pointerLocation() const {
  const QPoint p = QCursor::pos();
  // A point is a zero-sized rectangle: its flipped y is the far edge minus y.
  return {double(p.x()), primaryBottom() - double(p.y())};
}

} // namespace orv
