#pragma once

#include "platform/accessibility/Accessibility.h"

#include <functional>
#include <memory>
#include <mutex>

struct _AtspiAccessible;
struct _GError;

namespace orv {

// Accessibility over AT-SPI 2 (libatspi). Every AT-SPI call runs on one thread of the layer's
// own, with its own GLib main context, so neither the Qt event loop nor other threads touch
// libatspi; each request to another application is bounded at 1 s and a whole call at 2 s.
// Trusted means: an X11 display with the XTest extension (for the paste keys) and an AT-SPI bus
// whose org.a11y.Status IsEnabled is true. This process's own windows give no focused element.
class AtspiAccessibility final : public Accessibility {
public:
  struct Options {
    // The process id of the front window's application; 0 when unknown (then the application
    // with an active window is used).
    std::function<int()> frontProcess = [] { return 0; };
  };

  explicit AtspiAccessibility(Options options);
  ~AtspiAccessibility() override;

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
  std::vector<AccessibilityElementRef> applicationWindows(int processIdentifier) override;
  std::optional<std::string> description(const AccessibilityElement& element) override;
  std::optional<std::string> name(const AccessibilityElement& element) override;
  std::optional<std::string> documentAttribute(const AccessibilityElement& element,
                                               const std::string& attribute) override;
  // libatspi's one process-wide time-out is set for the reads and set back after them; the
  // layer's own thread is the only one using libatspi, so no other request sees it.
  bool withRequestTimeout(std::chrono::milliseconds requestTimeout,
                          const std::function<void()>& reads) override;

  // The X11 display has the XTest extension.
  static bool hasXTest();

  struct Worker; // the layer's thread, defined with the implementation

private:
  AccessibilityElementRef focusedObject(bool withPassword);
  // A text property read by `get` (a name, a description) on the layer's thread.
  using TextGetter = char* (*)(::_AtspiAccessible*, ::_GError**);
  std::optional<std::string> readText(const AccessibilityElement& element, TextGetter get);

  std::shared_ptr<Worker> worker_;
  Options options_;
  std::once_flag xtestChecked_;
  bool xtest_ = false;
};

} // namespace orv
