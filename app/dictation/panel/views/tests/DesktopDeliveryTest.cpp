// The delivery of a take's text on a real desktop: a private X server with the accessibility
// bus, a Qt window in a child process with a text field and a password field. The text goes
// onto the CLIPBOARD and is pasted with XTest; the delivered ending is replaced over AT-SPI.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/testkit/XvfbSession.h"
#include "platform/accessibility/AtspiAccessibility.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/accessibility/FocusedBrowserHost.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"

#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace orv {
namespace {

// The field window, with the event loop run while waiting for what it prints.
struct FieldWindow : test::ChildProcess {
  explicit FieldWindow(const std::string& text, const std::string& title = "Orvindle field window")
      : ChildProcess(test::fieldWindow(text, title)) {}
  bool saw(const std::string& line, int ms = 5000) {
    return testing::XvfbSession::waitFor([&] { return printed(line); }, ms);
  }
  void send(const std::string& line) {
    (void)!::write(input, (line + "\n").data(), line.size() + 1);
  }
};

class DesktopSessionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }
};

// Both ways of speaking AT-SPI: libatspi and the D-Bus interfaces directly.
template <typename Access> class DesktopDeliveryTest : public DesktopSessionTest {
protected:
  // Turns accessibility on and waits until the window's text field is the focused element.
  AccessibilityElementRef focusedField(FieldWindow& window) {
    accessibility.requestTrust();
    EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return accessibility.isTrusted(); }, 10000))
        << "the accessibility bus did not turn on";
    EXPECT_TRUE(window.saw("ready"));
    AccessibilityElementRef element;
    testing::XvfbSession::waitFor(
        [&] { return (element = accessibility.focusedElement()) != nullptr; }, 10000);
    return element;
  }

  pid_t front = 0;
  Access accessibility{{[this] { return int(front); }}};
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
};

using Accessibilities = ::testing::Types<AtspiAccessibility, DbusAccessibility>;
TYPED_TEST_SUITE(DesktopDeliveryTest, Accessibilities);

TYPED_TEST(DesktopDeliveryTest, ASuffixReplaceKeepsTheTextBeforeIt) {
  FieldWindow window("Dear Sam, hi there");
  this->front = window.pid;
  AccessibilityElementRef field = this->focusedField(window);
  ASSERT_TRUE(field) << "no focused field over AT-SPI";
  EXPECT_TRUE(this->accessibility.isTextEditable(*field));
  EXPECT_EQ(this->accessibility.text(*field), "Dear Sam, hi there");
  EXPECT_TRUE(
      replaceFocusedText(this->accessibility, this->settings, "hi there", "Hello there.", field));
  EXPECT_TRUE(window.saw("text:Dear Sam, Hello there."));
  EXPECT_EQ(this->accessibility.text(*field), "Dear Sam, Hello there.");
  // Typed after the delivered text: nothing changes.
  EXPECT_FALSE(replaceFocusedText(this->accessibility, this->settings, "Hello", "hi", field));
  EXPECT_EQ(this->accessibility.text(*field), "Dear Sam, Hello there.");
}

TYPED_TEST(DesktopDeliveryTest, APasswordFieldIsNeverGivenOut) {
  FieldWindow window("plain");
  this->front = window.pid;
  ASSERT_TRUE(this->focusedField(window));
  window.send("password");
  ASSERT_TRUE(window.saw("focused:password"));
  testing::XvfbSession::waitFor([&] { return this->accessibility.focusedElement() == nullptr; },
                                3000);
  EXPECT_FALSE(this->accessibility.focusedElement());
  EXPECT_FALSE(replaceFocusedText(this->accessibility, this->settings, "secret", "x", nullptr));
}

TEST_F(DesktopSessionTest, TheClipboardIsPastedWithTheKeys) {
  FieldWindow window("Note: ");
  ASSERT_TRUE(window.saw("ready"));
  QtPasteboard pasteboard;
  pasteboard.setString("pasted words");
  EXPECT_EQ(pasteboard.string(), "pasted words");
  XTestPasteKeys keys;
  ASSERT_TRUE(keys.postPaste(false));
  EXPECT_TRUE(window.saw("text:Note: pasted words")); // served by this process's event loop
}

// A keyboard layout switched while the application runs (setxkbmap): each paste presses the
// key that is V in the layout of the moment, and the Qt field pastes.
TEST_F(DesktopSessionTest, APasteAfterALayoutSwitchReachesTheField) {
  FieldWindow window("Note:");
  ASSERT_TRUE(window.saw("ready"));
  QtPasteboard pasteboard;
  XTestPasteKeys keys; // one connection for all, as the application keeps it
  std::string text = "Note:";
  const std::vector<std::vector<std::string>> layouts{{"us"},           {"us", "dvorak"}, {"us"},
                                                      {"us", "dvorak"}, {"de"},           {"us"}};
  for (size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE(layouts[i].back());
    std::vector<std::string> args{"setxkbmap"};
    args.insert(args.end(), layouts[i].begin(), layouts[i].end());
    test::ChildProcess setxkbmap(args);
    ASSERT_GT(setxkbmap.pid, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(std::exchange(setxkbmap.pid, -1), &status, 0) > 0 && status == 0, true);
    const std::string word = " take" + std::to_string(i);
    pasteboard.setString(word);
    ASSERT_TRUE(keys.postPaste(false));
    text += word;
    EXPECT_TRUE(window.saw("text:" + text)) << "after setxkbmap " << layouts[i].front();
  }
}

// A window without an address in its tree: its title names the site.
TYPED_TEST(DesktopDeliveryTest, AWindowsTitleGivesTheBrowserHost) {
  FieldWindow window("", "Inbox (2) - Gmail - Google Chrome");
  this->front = window.pid;
  ASSERT_TRUE(this->focusedField(window));
  std::optional<std::string> host;
  testing::XvfbSession::waitFor(
      [&] { return (host = focusedBrowserHost(window.pid, this->accessibility)).has_value(); },
      5000);
  EXPECT_EQ(host, "mail.google.com");
  EXPECT_EQ(focusedBrowserURL(window.pid, this->accessibility), std::nullopt);
  // This process's own windows are never walked: its busy main thread could not answer.
  EXPECT_EQ(focusedBrowserHost(int(::getpid()), this->accessibility), std::nullopt);
}

} // namespace
} // namespace orv
