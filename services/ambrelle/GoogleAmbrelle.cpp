#include "services/ambrelle/GoogleAmbrelle.h"

#include "base/UnicodeText.h"
#include "common/BrowserBundleIDs.h"
#include "common/WindowTitleHost.h"
#include "platform/accessibility/FocusedBrowserHost.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace orv {

namespace {

constexpr Duration kScanBudget = std::chrono::milliseconds(1500);
constexpr std::chrono::milliseconds kMessagingTimeout{150};
constexpr size_t kMostWindows = 8;
constexpr size_t kMostAddressVisits = 180;
constexpr size_t kMostAddressChildren = 80;
constexpr size_t kDeepestExpandedDepth = 8;
constexpr size_t kMostCallVisits = 1500;
constexpr size_t kMostCallChildren = 150;

std::vector<std::string> splitPieces(const std::string& text, bool keepEmpty) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(':', start);
    std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
    if (keepEmpty || !piece.empty())
      pieces.push_back(std::move(piece));
    if (end == std::string::npos)
      return pieces;
    start = end + 1;
  }
}

// A decimal 32-bit signed number: an optional sign, then ASCII digits only.
std::optional<int> decimalPid(std::string_view text) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  if (text.empty() || (text.front() == '-' && text.size() == 1))
    return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// What the scan has found so far.
struct ScanHolders {
  std::optional<GoogleAmbrelle::Session> firstActive;
  std::optional<GoogleAmbrelle::Session> seen;
  bool seenIsTracked = false;
  std::optional<GoogleAmbrelle::Session> firstLobby;
  std::optional<std::string> endedID;

  GoogleAmbrelle::Observation answer() const {
    using Observation = GoogleAmbrelle::Observation;
    if (endedID)
      return Observation::ended(*endedID);
    if (firstActive)
      return Observation::active(*firstActive);
    if (seen)
      return Observation::seen(*seen);
    if (firstLobby)
      return Observation::lobby(*firstLobby);
    return Observation::unknown();
  }

  // Takes one candidate; true when it decides the answer at once.
  bool take(const GoogleAmbrelle::Session& session, const GoogleAmbrelle::WindowScan& scan,
            bool browser, const std::optional<GoogleAmbrelle::Session>& tracking) {
    const bool tracked = GoogleAmbrelle::isTracked(session.id, tracking);
    if (scan.leaveFound) {
      if (!tracking || tracked)
        return true;
      if (!firstActive)
        firstActive = session;
    } else if (scan.joinFound) {
      if (tracked) {
        if (!scan.truncated)
          endedID = tracking->id;
      } else if (!firstLobby) {
        firstLobby = session;
      }
    } else if (browser) {
      if (!seen || (!seenIsTracked && tracked)) {
        seen = session;
        seenIsTracked = tracked;
      }
    }
    return false;
  }
};

} // namespace

GoogleAmbrelle::GoogleAmbrelle(Accessibility& accessibility, const Clock& clock,
                               Workspace& workspace)
    : accessibility_(accessibility), clock_(clock), workspace_(workspace),
      queue_(std::make_unique<SerialQueue>("com.orvindle.meet-detection")) {}

std::optional<std::string> GoogleAmbrelle::browserHost(int processIdentifier) const {
  return focusedBrowserHost(processIdentifier, accessibility_, clock_);
}

std::optional<std::string> GoogleAmbrelle::hostFromTitle(const std::optional<std::string>& title) {
  return hostFromWindowTitle(title);
}

const std::set<std::string>& GoogleAmbrelle::browserBundleIDs() {
  return knownBrowserBundleIDs();
}

std::optional<GoogleAmbrelle::Platform> GoogleAmbrelle::nativeCallApp(const std::string& bundle) {
  static const std::map<std::string, Platform> apps = {
      {"us.zoom.xos", Platform::zoom},
      {"com.microsoft.teams", Platform::teams},
      {"com.microsoft.teams2", Platform::teams},
  };
  auto it = apps.find(bundle);
  return it == apps.end() ? std::nullopt : std::optional(it->second);
}

namespace {

struct CallLabels {
  std::vector<std::string> leave;
  std::vector<std::string> join;
};

const CallLabels& callLabels(GoogleAmbrelle::Platform platform) {
  using Platform = GoogleAmbrelle::Platform;
  static const CallLabels meet{{"leave call", "leave meeting"},
                               {"join now", "ask to join", "rejoin", "return to home screen"}};
  static const CallLabels zoom{
      {"leave", "end", "leave meeting", "end meeting", "leave call", "end call"},
      {"join", "join meeting", "join a meeting", "start", "new meeting", "return to home screen"}};
  static const CallLabels teams{
      {"leave", "hang up", "leave call", "leave meeting", "end call", "end meeting"},
      {"join now", "join", "rejoin", "call back", "return to home screen"}};
  static const CallLabels none;
  switch (platform) {
  case Platform::meet:
    return meet;
  case Platform::zoom:
    return zoom;
  case Platform::teams:
    return teams;
  case Platform::facetime:
    return none;
  }
  return none;
}

} // namespace

const std::vector<std::string>& GoogleAmbrelle::leaveLabels(Platform platform) {
  return callLabels(platform).leave;
}

const std::vector<std::string>& GoogleAmbrelle::joinLabels(Platform platform) {
  return callLabels(platform).join;
}

bool GoogleAmbrelle::matchesLabel(const std::string& label,
                                  const std::vector<std::string>& entries) {
  return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    return label == entry || label.starts_with(entry + " (");
  });
}

bool GoogleAmbrelle::isTracked(const std::string& id, const std::optional<Session>& tracking) {
  if (!tracking)
    return false;
  if (id == tracking->id)
    return true;
  auto mine = splitPieces(id, true);
  auto theirs = splitPieces(tracking->id, true);
  if (mine.size() != 4 || theirs.size() != 4 || mine[0] != theirs[0] || mine[1] != theirs[1])
    return false;
  if (mine[2] == "app" || theirs[2] == "app")
    return false;
  if (mine[2] == theirs[2])
    return true;
  auto joinOrWeb = [](const std::string& code) { return code == "join" || code == "web"; };
  return joinOrWeb(mine[2]) && joinOrWeb(theirs[2]);
}

std::vector<GoogleAmbrelle::Target> GoogleAmbrelle::targets() const {
  std::vector<Target> list;
  for (const auto& running : workspace_.runningApplications()) {
    const auto& app = running.application;
    if (!app.bundleIdentifier || app.processIdentifier <= 0)
      continue;
    if (browserBundleIDs().contains(*app.bundleIdentifier))
      list.push_back({app.processIdentifier, *app.bundleIdentifier, std::nullopt});
    else if (auto platform = nativeCallApp(*app.bundleIdentifier))
      list.push_back({app.processIdentifier, *app.bundleIdentifier, platform});
  }
  return list;
}

void GoogleAmbrelle::observe(const std::optional<Session>& tracking, ObservationReply done) {
  if (!accessibility_.isTrusted()) {
    done(Observation::unknown());
    return;
  }
  auto list = targets();
  if (tracking) {
    auto pieces = splitPieces(tracking->id, false);
    if (pieces.size() == 4) {
      if (auto pid = decimalPid(pieces[1])) {
        bool running = std::any_of(list.begin(), list.end(), [&](const Target& target) {
          return target.pid == *pid && target.bundle == pieces[0];
        });
        if (!running) {
          done(Observation::ended(tracking->id));
          return;
        }
      }
    }
  }
  if (auto front = workspace_.frontmostApplication())
    std::stable_partition(list.begin(), list.end(), [&](const Target& target) {
      return target.pid == front->processIdentifier;
    });
  queue_->post([this, list = std::move(list), tracking, done = std::move(done)] {
    done(scan(list, tracking));
  });
}

GoogleAmbrelle::Observation GoogleAmbrelle::scan(const std::vector<Target>& targets,
                                                 const std::optional<Session>& tracking) {
  const TimePoint deadline = clock_.now() + kScanBudget;
  if (targets.empty())
    return Observation::unknown();
  ScanHolders holders;
  std::optional<Observation> decided;
  auto consider = [&](const Session& session, const WindowScan& scan, bool browser) {
    if (holders.take(session, scan, browser, tracking))
      decided = Observation::active(session);
    return decided.has_value();
  };
  accessibility_.withRequestTimeout(kMessagingTimeout, [&] {
    for (const Target& target : targets) {
      if (clock_.now() >= deadline)
        return;
      auto windows = accessibility_.applicationWindows(target.pid);
      const std::string prefix = target.bundle + ":" + std::to_string(target.pid) + ":";
      for (size_t w = 0; w < windows.size() && w < kMostWindows; ++w) {
        if (clock_.now() >= deadline)
          return;
        const AccessibilityElementRef& window = windows[w];
        if (target.native) {
          Session session{prefix + "app:" + accessibility_.identityHash(*window).value_or("0"),
                          std::string(rawValue(*target.native)) + "/app"};
          if (consider(session, classifyCallWindow(window, *target.native, deadline), false))
            return;
          continue;
        }
        for (const auto& element : urlElements(window, deadline)) {
          auto url = accessibility_.documentAttribute(*element, "DocURL");
          auto link = url ? meetingLink(*url) : std::nullopt;
          if (!link)
            continue;
          Session session{prefix + link->second + ":" +
                              accessibility_.identityHash(*element).value_or("0"),
                          std::string(rawValue(link->first)) + "/" + link->second};
          if (consider(session, classifyCallWindow(element, link->first, deadline), true))
            return;
        }
      }
    }
  });
  return decided ? *decided : holders.answer();
}

std::vector<AccessibilityElementRef>
GoogleAmbrelle::urlElements(const AccessibilityElementRef& window, TimePoint deadline) {
  std::vector<std::pair<AccessibilityElementRef, size_t>> queue{{window, 0}};
  std::vector<AccessibilityElementRef> found;
  for (size_t i = 0; i < kMostAddressVisits && i < queue.size(); ++i) {
    if (clock_.now() >= deadline)
      return found;
    auto [element, depth] = queue[i];
    const AccessibilityRole role = accessibility_.role(*element);
    if (holdsAddress(role) && accessibility_.documentAttribute(*element, "DocURL")) {
      found.push_back(element);
      continue; // the inside of a page is never searched for a second address
    }
    if (depth > kDeepestExpandedDepth || role == AccessibilityRole::toolBar ||
        role == AccessibilityRole::menuBar)
      continue;
    for (auto& child : accessibility_.children(*element, kMostAddressChildren))
      queue.emplace_back(std::move(child), depth + 1);
  }
  return found;
}

GoogleAmbrelle::WindowScan GoogleAmbrelle::classifyCallWindow(const AccessibilityElementRef& root,
                                                              Platform platform,
                                                              TimePoint deadline) {
  std::vector<AccessibilityElementRef> queue{root};
  bool joinFound = false;
  for (size_t i = 0;; ++i) {
    if (i >= queue.size())
      return {false, joinFound, i >= kMostCallVisits};
    if (i == kMostCallVisits || clock_.now() >= deadline)
      return {false, joinFound, true};
    const AccessibilityElementRef element = queue[i];
    if (accessibility_.role(*element) == AccessibilityRole::pushButton) {
      std::vector<std::string> labels;
      for (auto label : {accessibility_.name(*element), accessibility_.description(*element)})
        if (label)
          labels.push_back(
              UnicodeText::trimmedWhitespaceAndNewlines(UnicodeText::lowercased(*label)));
      for (const auto& label : labels)
        if (matchesLabel(label, leaveLabels(platform)))
          return {true, false, false};
      joinFound = joinFound || std::any_of(labels.begin(), labels.end(), [&](const auto& label) {
                    return matchesLabel(label, joinLabels(platform));
                  });
    }
    for (auto& child : accessibility_.children(*element, kMostCallChildren))
      queue.push_back(std::move(child));
  }
}

} // namespace orv
