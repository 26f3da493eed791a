#pragma once

#include <memory>
#include <optional>
#include <string>

namespace orv {

// One element of another application's accessibility tree, as this process holds it.
// Implementations give it their own content; callers only pass it back.
class AccessibilityElement {
public:
  virtual ~AccessibilityElement() = default;
};
using AccessibilityElementRef = std::shared_ptr<AccessibilityElement>;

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

  // The process-wide accessibility the application installs at start-up. Until one is
  // installed, an untrusted one answers (no element, nothing changed).
  static Accessibility& shared();
  static void setShared(std::shared_ptr<Accessibility> accessibility);
};

} // namespace orv
