#include "platform/paste/QtPasteboard.h"

#include "base/testing/PrivateXServer.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <list>
#include <memory>
#include <optional>
#include <string>

// Last: its macros (None, Bool) clash with the test library's names.
#include <X11/Xlib.h>

namespace orv {
namespace {

// Another X client on the same server, asking for a selection as a pasting window does.
class SelectionReader {
public:
  explicit SelectionReader(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (x_)
      window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1, 1, 0, 0, 0);
  }
  ~SelectionReader() {
    if (x_)
      XCloseDisplay(x_);
  }
  bool connected() const { return x_ != nullptr; }

  // Asks `selection` for `target` and, while Qt serves it, waits for the answer: its bytes.
  std::optional<std::string> read(const char* selection, const char* target) {
    const Atom property = XInternAtom(x_, "ORV_READ", False);
    XConvertSelection(x_, XInternAtom(x_, selection, False), XInternAtom(x_, target, False),
                      property, window_, CurrentTime);
    XFlush(x_);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      while (XPending(x_)) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type != SelectionNotify)
          continue;
        if (event.xselection.property == None)
          return std::nullopt;
        return property_(property);
      }
    }
    return std::nullopt;
  }

private:
  std::string property_(Atom property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(x_, window_, property, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    std::string bytes;
    if (data)
      bytes.assign(reinterpret_cast<const char*>(data), count * (format / 8));
    XFree(data);
    return bytes;
  }

  Display* x_;
  Window window_ = 0;
};

// Sets a variable for the test's length and puts back what was there.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
  const char* name_;
  std::optional<std::string> old_;
};

// A Qt application on a private X server, as a session with or without XWayland runs it, and
// another client of that server.
class QtPasteboardTest : public ::testing::Test {
protected:
  void start(const char* waylandDisplay) {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
    env_.emplace_back("DISPLAY", server_.display().c_str());
    env_.emplace_back("WAYLAND_DISPLAY", waylandDisplay);
    env_.emplace_back("QT_QPA_PLATFORM", "xcb");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    reader_.emplace(server_.display());
    ASSERT_TRUE(reader_->connected());
  }
  void TearDown() override { app_.reset(); }
  SelectionReader& reader() { return *reader_; }

private:
  testing::PrivateXServer server_;
  std::list<ScopedEnv> env_;
  int argc_ = 1;
  char name_[15] = "orv-paste-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  std::optional<SelectionReader> reader_;
};

// The read notice comes when another client reads the text, from the clipboard or from the
// PRIMARY selection set with it; this process's own reads and a question for the selection's
// types (what a compositor asks ahead) are no read.
TEST_F(QtPasteboardTest, TellsWhenAnotherClientReadsTheText) {
  ASSERT_NO_FATAL_FAILURE(start(nullptr));
  SelectionReader& reader = this->reader();

  QtPasteboard pasteboard;
  pasteboard.setString("first take");
  int reads = 0;
  pasteboard.whenRead([&] { ++reads; });
  EXPECT_EQ(pasteboard.string(), "first take");
  EXPECT_TRUE(reader.read("CLIPBOARD", "TARGETS"));
  EXPECT_EQ(reads, 0) << "counted a read that was none";
  EXPECT_EQ(reader.read("CLIPBOARD", "UTF8_STRING"), "first take");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(reader.read("CLIPBOARD", "UTF8_STRING"), "first take");
  EXPECT_EQ(reads, 1) << "a notice is for the next read only";

  pasteboard.setString("second take");
  ASSERT_TRUE(pasteboard.setPrimary("second take"));
  pasteboard.whenRead([&] { ++reads; });
  EXPECT_EQ(reader.read("PRIMARY", "UTF8_STRING"), "second take");
  EXPECT_EQ(reads, 2);
}

// Under XWayland the compositor asks for each new selection's types before its Wayland windows
// can paste it: whenOffered waits until it has asked for the clipboard and for the PRIMARY
// selection set after it, whichever comes first.
TEST_F(QtPasteboardTest, OfferedOnceTheCompositorAskedForEverySelectionSet) {
  ASSERT_NO_FATAL_FAILURE(start("wayland-orv-test")); // an XWayland session
  SelectionReader& compositor = reader();

  QtPasteboard pasteboard(std::chrono::minutes(5)); // the wait's bound is not what is tested
  pasteboard.setString("foot take");
  ASSERT_TRUE(pasteboard.setPrimary("foot take"));
  int offered = 0;
  pasteboard.whenOffered([&] { ++offered; });
  EXPECT_TRUE(compositor.read("PRIMARY", "TARGETS"));
  QCoreApplication::processEvents();
  EXPECT_EQ(offered, 0) << "offered before the clipboard was asked for";
  EXPECT_TRUE(compositor.read("CLIPBOARD", "TARGETS"));
  QCoreApplication::processEvents();
  EXPECT_EQ(offered, 1);
  pasteboard.whenOffered([&] { ++offered; });
  EXPECT_EQ(offered, 2) << "nothing new set: offered at once";

  ASSERT_TRUE(pasteboard.setPrimary("next"));
  pasteboard.whenOffered([&] { ++offered; });
  EXPECT_EQ(offered, 2);
  EXPECT_TRUE(compositor.read("PRIMARY", "TARGETS"));
  QCoreApplication::processEvents();
  EXPECT_EQ(offered, 3);
}

} // namespace
} // namespace orv
