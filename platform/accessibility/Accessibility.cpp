/*
 * Holds the process-wide accessibility layer behind one mutex, with a fallback that finds no
 * element and changes nothing. shared() hands out what setShared() installed last, or the fallback
 * if that was null or nothing was installed, so callers need no null check.
 */
#include "platform/accessibility/Accessibility.h"

#include <mutex>

namespace orv {
namespace {

class Untrusted final : public Accessibility {
public:
  bool isTrusted() override { return false; }
  void requestTrust() override {}
  AccessibilityElementRef focusedElement() override { return nullptr; }
  bool isTextEditable(const AccessibilityElement&) override { return false; }
  std::optional<std::string> text(const AccessibilityElement&) override { return std::nullopt; }
  bool deleteText(const AccessibilityElement&, int, int) override { return false; }
  bool insertText(const AccessibilityElement&, int, const std::string&) override { return false; }
  bool setCaretOffset(const AccessibilityElement&, int) override { return false; }
  AccessibilityElementRef focusedWindow(int) override { return nullptr; }
  AccessibilityRole role(const AccessibilityElement&) override { return AccessibilityRole::other; }
  std::vector<AccessibilityElementRef> children(const AccessibilityElement&, size_t) override {
    return {};
  }
  std::optional<std::string> name(const AccessibilityElement&) override { return std::nullopt; }
  std::optional<std::string> documentAttribute(const AccessibilityElement&,
                                               const std::string&) override {
    return std::nullopt;
  }
  AccessibilityElementRef focusedUIElement() override { return nullptr; }
  std::optional<int> processIdentifier(const AccessibilityElement&) override {
    return std::nullopt;
  }
  std::optional<std::int64_t> characterCount(const AccessibilityElement&) override {
    return std::nullopt;
  }
  std::optional<std::string> textRange(const AccessibilityElement&, std::int64_t,
                                       std::int64_t) override {
    return std::nullopt;
  }
  std::optional<Selection> selection(const AccessibilityElement&) override { return std::nullopt; }
  // Answers true because false would tell the caller that the reads never ran; they run on the
  // calling thread.
  bool withRequestTimeout(std::chrono::milliseconds, const std::function<void()>& reads) override {
    reads();
    return true;
  }
};

std::mutex mutex;
std::shared_ptr<Accessibility>& installed() {
  static std::shared_ptr<Accessibility> current = std::make_shared<Untrusted>();
  return current;
}

} // namespace

Accessibility& Accessibility::shared() {
  // The lock covers only the look-up. The caller gets a plain reference with no share in
  // ownership, so the installed object must outlive its use.
  std::lock_guard lock(mutex);
  return *installed();
}

void Accessibility::setShared(std::shared_ptr<Accessibility> accessibility) {
  std::lock_guard lock(mutex);
  // The old object may be destroyed here with the mutex held, so its destructor must not call
  // shared(), which would wait for the same mutex.
  installed() = accessibility ? std::move(accessibility) : std::make_shared<Untrusted>();
}

} // namespace orv
