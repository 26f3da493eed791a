#include "platform/hotkeys/X11KeyMonitor.h"

#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/SyntheticKeyEvents.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <set>

namespace orv {

namespace {

std::atomic<int> trappedError{0};
int trapErrors(Display*, XErrorEvent* e) {
  trappedError = e->error_code;
  return 0;
}

// Called by Xlib, instead of ending the process, once a connection of ours has broken (the X
// server went away). The connection is dead from then on and every call on it returns at once;
// the monitor's thread sees the flag and ends.
void connectionBroke(Display*, void* lost) {
  static_cast<std::atomic<bool>*>(lost)->store(true);
}

// Xlib's own handler ends the process itself before a display's exit handler is asked; this one
// only reports, and leaves the ending to each display's exit handler (the default one still
// ends the process, for connections that are not ours).
int reportBrokenConnection(Display* d) {
  Log::line("Hotkey", std::string("The connection to the X server ") + DisplayString(d) + " broke");
  return 0;
}

} // namespace

struct X11KeyMonitor::X {
  Display* display = nullptr;
  // The M grab lives on a connection of its own: the server keeps raw events from the client
  // that holds a grab on the root, and the monitor must see every key while M is grabbed.
  // The grab is synchronous and always set while the chord is on: the server freezes the
  // keyboard at each M press until the grabber says whether the press is a chord (kept) or not
  // (replayed to the focused window), so a chord can never outrun the grab.
  Display* grabber = nullptr;
  Window root = 0;
  int xiOpcode = 0;
  int fn = 0, shiftL = 0, shiftR = 0, ctrlL = 0, ctrlR = 0, altL = 0, altR = 0, superL = 0,
      superR = 0, space = 0, m = 0, z = 0, t = 0, escape = 0;
  unsigned fnMask = 0; // the core modifier bit the Fn key sets, if any
  std::string fnName;
  std::set<int> down; // only the keys above (the undo keys only while they are reported)
  uint64_t flags = 0;
  bool grabbed = false;
};

X11KeyMonitor::Options X11KeyMonitor::optionsFromSettings(const SettingsStore& settings) {
  Options o;
  o.fnKeySym = settings.string("hotkeyFnKey").value_or("");
  return o;
}

X11KeyMonitor::X11KeyMonitor(Executor& main, Options options)
    : main_(main), options_(std::move(options)) {}

X11KeyMonitor::~X11KeyMonitor() {
  stop();
}

std::string X11KeyMonitor::fnKeyName() const {
  std::lock_guard lock(mutex_);
  return x_ ? x_->fnName : std::string();
}

bool X11KeyMonitor::start(Handlers handlers) {
  if (running_)
    return true;
  XInitThreads();
  auto x = std::make_unique<X>();
  x->display = XOpenDisplay(options_.display.empty() ? nullptr : options_.display.c_str());
  if (!x->display) {
    Log::line("Hotkey", "No X display; global hot keys are off");
    return false;
  }
  // XInput 2.1 or later: an older client gets no raw events at all while any grab is active,
  // so the release of a grabbed M would never be seen.
  int event = 0, error = 0, major = 2, minor = 2;
  if (!XQueryExtension(x->display, "XInputExtension", &x->xiOpcode, &event, &error) ||
      XIQueryVersion(x->display, &major, &minor) != Success || major < 2 ||
      (major == 2 && minor < 1)) {
    Log::line("Hotkey", "XInput 2.1 or later is missing; global hot keys are off");
    XCloseDisplay(x->display);
    return false;
  }
  x->grabber = XOpenDisplay(DisplayString(x->display));
  if (!x->grabber) {
    Log::line("Hotkey", "No second X connection for the Fn+M grab; global hot keys are off");
    XCloseDisplay(x->display);
    return false;
  }
  displayLost_ = false;
  static std::once_flag handlerSet;
  std::call_once(handlerSet, [] { XSetIOErrorHandler(reportBrokenConnection); });
  XSetIOErrorExitHandler(x->display, connectionBroke, &displayLost_);
  XSetIOErrorExitHandler(x->grabber, connectionBroke, &displayLost_);
  Display* d = x->display;
  x->root = DefaultRootWindow(d);
  auto code = [d](KeySym s) { return static_cast<int>(XKeysymToKeycode(d, s)); };
  x->shiftL = code(XK_Shift_L), x->shiftR = code(XK_Shift_R);
  x->ctrlL = code(XK_Control_L), x->ctrlR = code(XK_Control_R);
  x->altL = code(XK_Alt_L), x->altR = code(XK_Alt_R);
  x->superL = code(XK_Super_L), x->superR = code(XK_Super_R);
  x->space = code(XK_space), x->m = code(XK_m);
  x->z = code(XK_z), x->t = code(XK_t), x->escape = code(XK_Escape);
  std::string name = options_.fnKeySym;
  if (name.empty()) {
    KeySym fnSym = XStringToKeysym("XF86Fn");
    name = (fnSym != NoSymbol && code(fnSym) != 0) ? "XF86Fn" : "Control_R";
  }
  KeySym fnSym = XStringToKeysym(name.c_str());
  x->fn = fnSym == NoSymbol ? 0 : code(fnSym);
  if (x->fn == 0) {
    Log::line("Hotkey", "The Fn key \"" + name + "\" is not on this keyboard; using Control_R");
    name = "Control_R";
    x->fn = x->ctrlR;
  }
  x->fnName = name;
  if (XModifierKeymap* map = XGetModifierMapping(d)) {
    for (int mod = 0; mod < 8; ++mod)
      for (int k = 0; k < map->max_keypermod; ++k)
        if (map->modifiermap[mod * map->max_keypermod + k] == x->fn)
          x->fnMask |= 1u << mod;
    XFreeModifiermap(map);
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(d, x->root, &mask, 1);
  XSync(d, False);
  if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    XCloseDisplay(x->grabber);
    XCloseDisplay(d);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    x_ = std::move(x);
    handlers_ = std::make_shared<Handlers>(std::move(handlers));
  }
  running_ = true;
  thread_ = std::thread([this] { run(); });
  return true;
}

void X11KeyMonitor::stop() {
  if (!running_)
    return;
  running_ = false;
  (void)!write(wakeFds_[1], "x", 1);
  if (thread_.joinable())
    thread_.join();
  std::lock_guard lock(mutex_);
  if (x_) {
    if (!displayLost_) {
      if (x_->grabbed)
        grabM(false);
      XCloseDisplay(x_->grabber); // the server drops anything of ours that remains
      XCloseDisplay(x_->display);
    }
    // A broken connection is left as it is: closing it waits on Xlib's reader for good.
    x_.reset();
  }
  chordGrab_ = false;
  handlers_.reset();
  close(wakeFds_[0]);
  close(wakeFds_[1]);
  wakeFds_[0] = wakeFds_[1] = -1;
}

bool X11KeyMonitor::grabM(bool grab) {
  Display* d = x_->grabber;
  const Window root = DefaultRootWindow(d);
  const unsigned locks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
  auto previous = XSetErrorHandler(trapErrors);
  trappedError = 0;
  for (unsigned lock : locks) {
    if (grab)
      XGrabKey(d, x_->m, x_->fnMask | lock, root, True, GrabModeAsync, GrabModeSync);
    else
      XUngrabKey(d, x_->m, x_->fnMask | lock, root);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  bool ok = trappedError == 0;
  if (grab && !ok) {
    for (unsigned lock : locks)
      XUngrabKey(d, x_->m, x_->fnMask | lock, root);
    XSync(d, False);
  }
  x_->grabbed = grab && ok;
  return ok;
}

bool X11KeyMonitor::enableChordGrab(bool enabled) {
  std::lock_guard lock(mutex_);
  if (!x_ || displayLost_)
    return false;
  if (enabled) {
    if (!x_->grabbed && !grabM(true))
      return false;
  } else if (x_->grabbed) {
    grabM(false);
  }
  chordGrab_ = enabled;
  // XSync may have queued a grabbed press that poll() will not report: the thread must see it,
  // or the keyboard stays frozen.
  (void)!write(wakeFds_[1], "w", 1);
  return true;
}

bool X11KeyMonitor::fnChordHeld() {
  char keys[32] = {};
  XQueryKeymap(x_->grabber, keys); // the frozen keyboard: keys pressed before this M, no later
  auto down = [&](int k) { return k > 0 && k < 256 && (keys[k / 8] & (1 << (k % 8))); };
  if (!down(x_->fn))
    return false;
  for (int k :
       {x_->shiftL, x_->shiftR, x_->ctrlL, x_->ctrlR, x_->altL, x_->altR, x_->superL, x_->superR})
    if (k != x_->fn && down(k))
      return false; // Fn with another modifier is not the chord
  return true;
}

void X11KeyMonitor::answerGrabbedKeys() {
  Display* g = x_->grabber;
  while (!displayLost_ && XPending(g)) {
    XEvent ev;
    XNextEvent(g, &ev);
    if (ev.type != KeyPress)
      continue; // the release of a kept M, or a repeat while it is kept: nothing to answer
    // Kept: the keyboard thaws and M stays ours until its release. Otherwise the press goes to
    // the focused window as if there were no grab.
    XAllowEvents(g, fnChordHeld() ? AsyncKeyboard : ReplayKeyboard, CurrentTime);
    XFlush(g);
  }
}

void X11KeyMonitor::run() {
  pollfd fds[3];
  {
    std::lock_guard lock(mutex_);
    fds[0] = {ConnectionNumber(x_->display), POLLIN, 0};
    fds[1] = {ConnectionNumber(x_->grabber), POLLIN, 0};
  }
  fds[2] = {wakeFds_[0], POLLIN, 0};
  while (running_) {
    ++loopWakeups_;
    if (fds[2].revents & POLLIN) {
      // Every wake byte is read, or poll() would report the pipe ready without end.
      char drain[64];
      while (read(wakeFds_[0], drain, sizeof drain) > 0) {
      }
    }
    {
      std::lock_guard lock(mutex_);
      answerGrabbedKeys(); // first: the keyboard may be frozen
      Display* d = x_->display;
      while (!displayLost_ && XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type != GenericEvent || ev.xcookie.extension != x_->xiOpcode)
          continue;
        if (!XGetEventData(d, &ev.xcookie))
          continue;
        auto* raw = static_cast<XIRawEvent*>(ev.xcookie.data);
        handleRaw(ev.xcookie.evtype, raw->detail);
        XFreeEventData(d, &ev.xcookie);
      }
    }
    if (displayLost_) {
      Log::line("Hotkey", "The X connection broke; global hot keys are off");
      break;
    }
    // stop() clears the flag before it writes its byte: a byte the drain above has already
    // taken must not leave this thread asleep.
    if (!running_)
      break;
    if (poll(fds, 3, -1) < 0 && errno != EINTR)
      break;
  }
}

void X11KeyMonitor::handleRaw(int type, int keycode) {
  X& x = *x_;
  const bool press = type == XI_RawKeyPress;
  const bool isModifier = keycode == x.fn || keycode == x.shiftL || keycode == x.shiftR ||
                          keycode == x.ctrlL || keycode == x.ctrlR || keycode == x.altL ||
                          keycode == x.altR || keycode == x.superL || keycode == x.superR;
  const bool isUndoKey =
      reportUndoKeys_ && keycode != 0 && (keycode == x.z || keycode == x.t || keycode == x.escape);
  const bool isKey = keycode == x.space || keycode == x.m || isUndoKey;
  if (!isModifier && !isKey)
    return; // nothing else is looked at or kept
  if (SyntheticKeyEvents::shared().consume(keycode, press))
    return; // the paste chord's, not the user's
  const bool wasDown = x.down.count(keycode) > 0;
  if (press)
    x.down.insert(keycode);
  else
    x.down.erase(keycode);
  auto handlers = handlers_;
  if (isModifier) {
    auto held = [&](int k) { return k != 0 && k != x.fn && x.down.count(k) > 0; };
    uint64_t flags = 0;
    if (held(x.shiftL) || held(x.shiftR))
      flags |= ModifierFlag::shift;
    if (held(x.ctrlL) || held(x.ctrlR))
      flags |= ModifierFlag::control;
    if (held(x.altL) || held(x.altR))
      flags |= ModifierFlag::option;
    if (held(x.superL) || held(x.superR))
      flags |= ModifierFlag::command;
    if (x.down.count(x.fn))
      flags |= ModifierFlag::fn;
    if (flags == x.flags)
      return;
    x.flags = flags;
    main_.post([handlers, flags] {
      if (handlers->onFlagsChanged)
        handlers->onFlagsChanged({flags, 0, false});
    });
    return;
  }
  uint64_t flags = x.flags;
  if (keycode == x.escape) { // "no modifier at all" includes Caps Lock
    XkbStateRec state{};
    if (XkbGetState(x.display, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask))
      flags |= ModifierFlag::capsLock;
  }
  const uint16_t code = keycode == x.space ? KeyCode::space
                        : keycode == x.m   ? KeyCode::m
                        : keycode == x.z   ? KeyCode::z
                        : keycode == x.t   ? KeyCode::t
                                           : KeyCode::escape;
  const KeyEvent e{flags, code, press && wasDown};
  main_.post([handlers, e, press] {
    auto& h = press ? handlers->onKeyDown : handlers->onKeyUp;
    if (h)
      h(e);
  });
}

} // namespace orv
