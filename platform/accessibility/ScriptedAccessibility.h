#pragma once

#include "base/Clock.h"
#include "platform/accessibility/Accessibility.h"

#include <map>
#include <mutex>
#include <vector>

namespace orv {

class ManualClock;

// Accessibility driven by a test: fields with a text, an editable flag and a caret; one of them
// has the focus. Offsets count code points, as the real layer's do. Windows are trees of nodes
// with a role, a name, document attributes and children; each read of a node can take time on a
// manual clock, as a slow application would. Thread-safe.
class ScriptedAccessibility final : public Accessibility {
public:
  struct Field {
    std::string text;
    bool editable = true;
    bool password = false; // never given out as an element
    int caret = 0;
    bool refuseEdits = false; // delete and insert fail
    int processIdentifier = 0;
    std::optional<Selection> selection; // absent: the caret, with length 0
    bool noSelection = false;           // reports neither a selection nor a caret
    bool noCharacterCount = false;
    bool rangeReadFails = false;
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
  std::vector<AccessibilityElementRef> applicationWindows(int processIdentifier) override;
  std::optional<std::string> description(const AccessibilityElement& element) override;
  // The node's id in decimal.
  std::optional<std::string> identityHash(const AccessibilityElement& element) override;

  struct Node {
    AccessibilityRole role = AccessibilityRole::panel;
    std::optional<std::string> name;
    std::map<std::string, std::string> documentAttributes; // "DocURL"
    std::vector<int> children;
    bool unreadable = false; // every read of it fails
    std::optional<std::string> description;
  };
  // Adds a node of a window's tree and returns its id; `parent` (when not 0) gets it as its last
  // child.
  int addNode(Node node, int parent = 0);
  Node& node(int id); // for a test that changes a node (not locked)
  // The active window of a process; none removes it.
  void setFocusedWindow(int processIdentifier, std::optional<int> window);
  // The top-level windows of a process, in order.
  void setApplicationWindows(int processIdentifier, std::vector<int> windows);
  // Each such read first moves `clock` on by `latency`; a null clock: no delay.
  void setReadLatency(ManualClock* clock, Duration latency);
  // The reads so far that ask the other application (edits and the editable test aside).
  int readCount() const;
  // The request time-out in force (none outside withRequestTimeout) and every one asked for.
  std::optional<std::chrono::milliseconds> requestTimeout() const;
  std::vector<std::chrono::milliseconds> requestTimeouts() const;

  void setTrusted(bool trusted);
  // Adds a field and returns its id; `focus` gives it the focus.
  int addField(Field field, bool focus = true);
  void focus(std::optional<int> id);
  void removeField(int id); // the window closed
  Field field(int id) const;
  Field& edit(int id); // for a test that changes a field between calls (not locked)
  // The id behind an element this double gave out.
  static int idOf(const AccessibilityElement& element);
  // An element for a node or field id, as this double gives them out.
  static AccessibilityElementRef elementOf(int id);
  int trustRequests() const;
  // "delete 3 7", "insert 3 text", "caret 9", in call order.
  std::vector<std::string> edits() const;

private:
  Field* find(const AccessibilityElement& element);
  const Node* readNode(const AccessibilityElement& element); // with the lock held
  void delayRead();

  mutable std::mutex mutex_;
  bool trusted_ = true;
  std::map<int, Field> fields_;
  std::optional<int> focused_;
  int next_ = 1;
  int trustRequests_ = 0;
  std::vector<std::string> edits_;
  std::map<int, Node> nodes_;
  std::map<int, int> focusedWindows_; // process identifier -> node
  std::map<int, std::vector<int>> applicationWindows_;
  ManualClock* clock_ = nullptr;
  Duration latency_{};
  int readCount_ = 0;
  std::optional<std::chrono::milliseconds> requestTimeout_;
  std::vector<std::chrono::milliseconds> requestTimeouts_;
};

} // namespace orv
