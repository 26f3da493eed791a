#pragma once

#include "platform/accessibility/Accessibility.h"

#include <functional>
#include <mutex>

typedef struct _GDBusConnection GDBusConnection;

namespace orv {

// Accessibility over AT-SPI's D-Bus interfaces, spoken directly through GDBus on the
// accessibility bus (its address from org.a11y.Bus), for the application and the detector
// service. libatspi can deadlock for good when an application's cache signal arrives during one
// of its own requests, and it cannot bound each reader on its own: here every request
// has a time-out of its own (withRequestTimeout sets it for the calling thread), and reads may
// run on several threads at once, where libatspi has one process-wide time-out and wants one
// thread. Trust is decided as AtspiAccessibility decides it. An application is the registry's
// child whose bus name has its process id; its focused window is its top-level element with the
// ACTIVE state; the focused element is found by a bounded walk of that window.
class DbusAccessibility final : public Accessibility {
public:
  struct Options {
    // The process id of the front window's application; 0 when unknown (then the application
    // with an active window is used).
    std::function<int()> frontProcess = [] { return 0; };
    std::chrono::milliseconds requestTimeout{1000}; // outside withRequestTimeout
  };

  explicit DbusAccessibility(Options options);
  ~DbusAccessibility() override;

  // The process of the application with an active window, as AT-SPI tells it (where no window
  // system says which window is in front); none when no application has one.
  std::optional<int> activeApplicationProcess();

  bool isTrusted() override;
  void requestTrust() override;
  AccessibilityElementRef focusedElement() override;
  bool isTextEditable(const AccessibilityElement& element) override;
  std::optional<std::string> text(const AccessibilityElement& element) override;
  bool deleteText(const AccessibilityElement& element, int start, int end) override;
  bool insertText(const AccessibilityElement& element, int position,
                  const std::string& text) override;
  bool setCaretOffset(const AccessibilityElement& element, int offset) override;
  AccessibilityElementRef focusedUIElement() override;
  std::optional<int> processIdentifier(const AccessibilityElement& element) override;
  std::optional<std::int64_t> characterCount(const AccessibilityElement& element) override;
  std::optional<std::string> textRange(const AccessibilityElement& element, std::int64_t start,
                                       std::int64_t end) override;
  std::optional<Selection> selection(const AccessibilityElement& element) override;
  AccessibilityElementRef focusedWindow(int processIdentifier) override;
  AccessibilityRole role(const AccessibilityElement& element) override;
  std::vector<AccessibilityElementRef> children(const AccessibilityElement& element,
                                                size_t limit) override;
  std::optional<std::string> name(const AccessibilityElement& element) override;
  std::optional<std::string> documentAttribute(const AccessibilityElement& element,
                                               const std::string& attribute) override;
  bool withRequestTimeout(std::chrono::milliseconds requestTimeout,
                          const std::function<void()>& reads) override;
  // The application's top-level elements; "AXHelp" has no AT-SPI counterpart, so only the name
  // and the description label an element.
  std::vector<AccessibilityElementRef> applicationWindows(int processIdentifier) override;
  std::optional<std::string> description(const AccessibilityElement& element) override;
  // A decimal hash of the element's bus name and object path.
  std::optional<std::string> identityHash(const AccessibilityElement& element) override;

  struct Element; // a bus name and object path

private:
  GDBusConnection* bus();
  int timeoutMs() const; // of each request on this thread
  std::optional<std::string> stringProperty(const AccessibilityElement& element,
                                            const char* propertyName);
  AccessibilityElementRef focusedObject(bool withPassword);

  Options options_;
  std::mutex mutex_;
  GDBusConnection* bus_ = nullptr;
  std::once_flag xtestChecked_;
  bool xtest_ = false;
};

} // namespace orv
