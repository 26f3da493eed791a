// The delivery of a take's text on a real desktop: a private X server with the accessibility
// bus, a Qt window in a child process with a text field and a password field. The text goes
// onto the CLIPBOARD and is pasted with XTest; the delivered ending is replaced over AT-SPI.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/views/tests/desktop/ChildProcess.h"
#include "app/shell/views/tests/XvfbSession.h"
#include "platform/accessibility/AtspiAccessibility.h"
#include "platform/accessibility/FocusedBrowserHost.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"

#include <unistd.h>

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

class DesktopDeliveryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }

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
  AtspiAccessibility accessibility{{[this] { return int(front); }}};
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
};

TEST_F(DesktopDeliveryTest, ASuffixReplaceKeepsTheTextBeforeIt) {
  FieldWindow window("Dear Sam, hi there");
  front = window.pid;
  AccessibilityElementRef field = focusedField(window);
  ASSERT_TRUE(field) << "no focused field over AT-SPI";
  EXPECT_TRUE(accessibility.isTextEditable(*field));
  EXPECT_EQ(accessibility.text(*field), "Dear Sam, hi there");
  EXPECT_TRUE(replaceFocusedText(accessibility, settings, "hi there", "Hello there.", field));
  EXPECT_TRUE(window.saw("text:Dear Sam, Hello there."));
  EXPECT_EQ(accessibility.text(*field), "Dear Sam, Hello there.");
  // Typed after the delivered text: nothing changes.
  EXPECT_FALSE(replaceFocusedText(accessibility, settings, "Hello", "hi", field));
  EXPECT_EQ(accessibility.text(*field), "Dear Sam, Hello there.");
}

TEST_F(DesktopDeliveryTest, APasswordFieldIsNeverGivenOut) {
  FieldWindow window("plain");
  front = window.pid;
  ASSERT_TRUE(focusedField(window));
  window.send("password");
  ASSERT_TRUE(window.saw("focused:password"));
  testing::XvfbSession::waitFor([&] { return accessibility.focusedElement() == nullptr; }, 3000);
  EXPECT_FALSE(accessibility.focusedElement());
  EXPECT_FALSE(replaceFocusedText(accessibility, settings, "secret", "x", nullptr));
}

TEST_F(DesktopDeliveryTest, TheClipboardIsPastedWithTheKeys) {
  FieldWindow window("Note: ");
  front = window.pid;
  ASSERT_TRUE(window.saw("ready"));
  QtPasteboard pasteboard;
  pasteboard.setString("pasted words");
  EXPECT_EQ(pasteboard.string(), "pasted words");
  XTestPasteKeys keys;
  ASSERT_TRUE(keys.postPaste(false));
  EXPECT_TRUE(window.saw("text:Note: pasted words")); // served by this process's event loop
}

// A window without an address in its tree: its title names the site.
TEST_F(DesktopDeliveryTest, AWindowsTitleGivesTheBrowserHost) {
  FieldWindow window("", "Inbox (2) - Gmail - Google Chrome");
  front = window.pid;
  ASSERT_TRUE(focusedField(window));
  std::optional<std::string> host;
  testing::XvfbSession::waitFor(
      [&] { return (host = focusedBrowserHost(window.pid, accessibility)).has_value(); }, 5000);
  EXPECT_EQ(host, "mail.google.com");
  EXPECT_EQ(focusedBrowserURL(window.pid, accessibility), std::nullopt);
  // This process's own windows are never walked: its busy main thread could not answer.
  EXPECT_EQ(focusedBrowserHost(int(::getpid()), accessibility), std::nullopt);
}

} // namespace
} // namespace orv
