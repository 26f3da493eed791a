#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One element of another application's accessibility tree, as this process holds it.
// Implementations give it their own content; callers only pass it back.
class AccessibilityElement {
public:
  virtual ~AccessibilityElement() = default;
};
using AccessibilityElementRef = std::shared_ptr<AccessibilityElement>;

// The roles of elements that readers of a window's tree tell apart (AT-SPI's roles of the same
// names); every other role is `other`.
enum class AccessibilityRole {
  other,
  frame,
  window,
  panel,
  section,
  scrollPane,
  documentWeb,
  documentFrame,
  toolBar,
  menuBar,
  text,
  passwordText,
  dialog,
  pushButton,
};

// The desktop's accessibility as the take needs it: whether it may be used, the focused element
// and the text of an editable element. Offsets count the layer's characters (Unicode code
// points). Every call is bounded (about a second per request to another application) and
// answers "no" rather than wait longer. A password field is never read: it is not given out as
// an element at all.
class Accessibility {
public:
  virtual ~Accessibility() = default;

  // Whether the session lets this process read fields and type into them.
  virtual bool isTrusted() = 0;
  // Asks the session to turn accessibility on; the answer comes through isTrusted later.
  virtual void requestTrust() = 0;
  // The focused element of the front window's application; none when there is none, it cannot
  // be read in time, or it is a password field.
  virtual AccessibilityElementRef focusedElement() = 0;
  // The element's text can be changed.
  virtual bool isTextEditable(const AccessibilityElement& element) = 0;
  // The element's whole text; none when it has no text or it cannot be read.
  virtual std::optional<std::string> text(const AccessibilityElement& element) = 0;
  // Removes the characters [start, end).
  virtual bool deleteText(const AccessibilityElement& element, int start, int end) = 0;
  virtual bool insertText(const AccessibilityElement& element, int position,
                          const std::string& text) = 0;
  virtual bool setCaretOffset(const AccessibilityElement& element, int offset) = 0;

  // Reading a window's tree. Each read is one request to the other application; a read that
  // fails or times out answers none (an empty list, `other`).
  // The active window (frame or window) of the application with this process identifier; none
  // for this process's own windows, which its own busy thread may be unable to answer for.
  virtual AccessibilityElementRef focusedWindow(int processIdentifier) = 0;
  virtual AccessibilityRole role(const AccessibilityElement& element) = 0;
  // The first `limit` children, in order.
  virtual std::vector<AccessibilityElementRef> children(const AccessibilityElement& element,
                                                        size_t limit) = 0;
  // The element's name (a window's title).
  virtual std::optional<std::string> name(const AccessibilityElement& element) = 0;
  // An attribute of the document the element shows ("DocURL": its address).
  virtual std::optional<std::string> documentAttribute(const AccessibilityElement& element,
                                                       const std::string& attribute) = 0;
  // Reading the windows of a meeting application for the detector service; layers without
  // these read nothing.
  // The application's top-level frames, windows and dialogs, in the layer's order.
  virtual std::vector<AccessibilityElementRef> applicationWindows(int /*processIdentifier*/) {
    return {};
  }
  virtual std::optional<std::string> description(const AccessibilityElement& /*element*/) {
    return std::nullopt;
  }
  // A stable decimal hash of the element's identity: the same element gives the same text on
  // every read.
  virtual std::optional<std::string> identityHash(const AccessibilityElement& /*element*/) {
    return std::nullopt;
  }
  // Reading a focused field for the detector service. Offsets and counts are code points.
  // The focused element as focusedElement finds it, a password field included (its text is
  // still never read: ask its role).
  virtual AccessibilityElementRef focusedUIElement() = 0;
  // The process the element belongs to.
  virtual std::optional<int> processIdentifier(const AccessibilityElement& element) = 0;
  virtual std::optional<std::int64_t> characterCount(const AccessibilityElement& element) = 0;
  // The text of the code points [start, end).
  virtual std::optional<std::string> textRange(const AccessibilityElement& element,
                                               std::int64_t start, std::int64_t end) = 0;
  // The first selection's start and length, else the caret with length 0.
  struct Selection {
    std::int64_t start = 0;
    std::int64_t length = 0;
  };
  virtual std::optional<Selection> selection(const AccessibilityElement& element) = 0;

  // Runs `reads` (which makes the calls above) with each request bounded by `requestTimeout`
  // instead of the usual bound, which holds again afterwards; the reads run on the layer's own
  // thread where it has one. False, without running them, when the layer could not start them
  // in time.
  virtual bool withRequestTimeout(std::chrono::milliseconds requestTimeout,
                                  const std::function<void()>& reads) = 0;

  // The process-wide accessibility the application installs at start-up. Until one is
  // installed, an untrusted one answers (no element, nothing changed).
  static Accessibility& shared();
  static void setShared(std::shared_ptr<Accessibility> accessibility);
};

} // namespace orv
