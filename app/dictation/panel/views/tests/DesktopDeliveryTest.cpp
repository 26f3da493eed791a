// The delivery of a take's text on a real desktop: a private X server with the accessibility
// bus, a Qt window in a child process with a text field and a password field. The text goes
// onto the CLIPBOARD and is pasted with XTest; the delivered ending is replaced over AT-SPI.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/panel/FocusedField.h"
#include "app/shell/views/tests/XvfbSession.h"
#include "base/tests/BuildFolder.h"
#include "platform/accessibility/AtspiAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

// The field window, with its standard input and output on pipes.
class FieldWindow {
public:
  explicit FieldWindow(const std::string& text) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
      return;
    const std::string program =
        (testing::buildFolder() / "app/dictation/panel/views/orv_field_window").string();
    pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(program.c_str(), program.c_str(), text.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input = in[1];
    output = out[0];
    ::fcntl(output, F_SETFL, O_NONBLOCK);
  }
  ~FieldWindow() {
    ::close(input);
    ::close(output);
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // Waits for a line printed by the window, running the event loop meanwhile.
  bool saw(const std::string& line, int ms = 5000) {
    return testing::XvfbSession::waitFor(
        [&] {
          char buffer[512];
          ssize_t n;
          while ((n = ::read(output, buffer, sizeof buffer)) > 0)
            pending.append(buffer, size_t(n));
          for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
          }
          return std::find(lines.begin(), lines.end(), line) != lines.end();
        },
        ms);
  }
  void send(const std::string& line) {
    (void)!::write(input, (line + "\n").data(), line.size() + 1);
  }

  pid_t pid = -1;
  int input = -1, output = -1;
  std::string pending;
  std::vector<std::string> lines;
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

} // namespace
} // namespace orv
