#include "platform/accessibility/FocusedBrowserHost.h"

#include "base/URLComponents.h"
#include "common/WindowTitleHost.h"

#include <deque>

namespace orv {
namespace {

constexpr std::chrono::milliseconds kBrowserRequestTimeout{120};
constexpr Duration kWalkBudget = std::chrono::milliseconds(250);
constexpr size_t kMostVisits = 60;
constexpr size_t kMostChildren = 40;

} // namespace

bool holdsAddress(AccessibilityRole role) {
  switch (role) {
  case AccessibilityRole::documentWeb:
  case AccessibilityRole::documentFrame:
  case AccessibilityRole::panel:
  case AccessibilityRole::section:
  case AccessibilityRole::scrollPane:
  case AccessibilityRole::frame:
  case AccessibilityRole::window:
    return true;
  default:
    return false;
  }
}

namespace {

std::optional<std::string> hostOfAddress(const std::optional<std::string>& url) {
  if (!url)
    return std::nullopt;
  auto parts = URLComponents::parse(*url);
  if (!parts || !parts->host || parts->host->empty())
    return std::nullopt;
  return parts->host;
}

// The walk itself, with every request already bounded.
FocusedBrowserAddress walk(Accessibility& accessibility, const Clock& clock,
                           int processIdentifier) {
  AccessibilityElementRef window = accessibility.focusedWindow(processIdentifier);
  if (!window)
    return {};
  const TimePoint deadline = clock.now() + kWalkBudget;
  std::deque<AccessibilityElementRef> queue{window};
  for (size_t visits = 0; visits < kMostVisits && !queue.empty(); ++visits) {
    if (clock.now() >= deadline)
      return {}; // a browser this slow is not trusted with its title either
    AccessibilityElementRef element = std::move(queue.front());
    queue.pop_front();
    const AccessibilityRole role = accessibility.role(*element);
    if (holdsAddress(role)) {
      auto url = accessibility.documentAttribute(*element, "DocURL");
      if (auto host = hostOfAddress(url))
        return {std::move(url), std::move(host)};
    }
    if (role == AccessibilityRole::toolBar || role == AccessibilityRole::menuBar)
      continue;
    for (AccessibilityElementRef& child : accessibility.children(*element, kMostChildren))
      queue.push_back(std::move(child));
  }
  return {std::nullopt, hostFromWindowTitle(accessibility.name(*window))};
}

} // namespace

FocusedBrowserAddress FocusedBrowserAddress::read(Accessibility& accessibility, const Clock& clock,
                                                  int processIdentifier) {
  if (!accessibility.isTrusted())
    return {};
  FocusedBrowserAddress address;
  accessibility.withRequestTimeout(
      kBrowserRequestTimeout, [&] { address = walk(accessibility, clock, processIdentifier); });
  return address;
}

std::optional<std::string> focusedBrowserHost(int processIdentifier, Accessibility& accessibility,
                                              const Clock& clock) {
  return FocusedBrowserAddress::read(accessibility, clock, processIdentifier).host;
}

std::optional<std::string> focusedBrowserURL(int processIdentifier, Accessibility& accessibility,
                                             const Clock& clock) {
  return FocusedBrowserAddress::read(accessibility, clock, processIdentifier).url;
}

} // namespace orv
