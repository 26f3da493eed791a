#pragma once

#include "platform/accessibility/Accessibility.h"

#include <map>
#include <mutex>
#include <vector>

namespace orv {

// Accessibility driven by a test: fields with a text, an editable flag and a caret; one of them
// has the focus. Offsets count code points, as the real layer's do. Thread-safe.
class ScriptedAccessibility final : public Accessibility {
public:
  struct Field {
    std::string text;
    bool editable = true;
    bool password = false; // never given out as an element
    int caret = 0;
    bool refuseEdits = false; // delete and insert fail
  };

  bool isTrusted() override;
  void requestTrust() override;
  AccessibilityElementRef focusedElement() override;
  bool isTextEditable(const AccessibilityElement& element) override;
  std::optional<std::string> text(const AccessibilityElement& element) override;
  bool deleteText(const AccessibilityElement& element, int start, int end) override;
  bool insertText(const AccessibilityElement& element, int position,
                  const std::string& text) override;
  bool setCaretOffset(const AccessibilityElement& element, int offset) override;

  void setTrusted(bool trusted);
  // Adds a field and returns its id; `focus` gives it the focus.
  int addField(Field field, bool focus = true);
  void focus(std::optional<int> id);
  void removeField(int id); // the window closed
  Field field(int id) const;
  Field& edit(int id); // for a test that changes a field between calls (not locked)
  // The id behind an element this double gave out.
  static int idOf(const AccessibilityElement& element);
  int trustRequests() const;
  // "delete 3 7", "insert 3 text", "caret 9", in call order.
  std::vector<std::string> edits() const;

private:
  Field* find(const AccessibilityElement& element);

  mutable std::mutex mutex_;
  bool trusted_ = true;
  std::map<int, Field> fields_;
  std::optional<int> focused_;
  int next_ = 1;
  int trustRequests_ = 0;
  std::vector<std::string> edits_;
};

} // namespace orv
