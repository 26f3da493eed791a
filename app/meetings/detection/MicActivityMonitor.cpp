#include "app/meetings/detection/MicActivityMonitor.h"

#include "common/BrowserBundleIDs.h"
#include "platform/workspace/ApplicationAliases.h"

#include <algorithm>
#include <unordered_set>

namespace orv {

namespace {

// Ancestors looked at before a helper counts as nobody's.
constexpr int kMostAncestors = 64;

std::string lowerMicText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
  return out;
}

bool matchesEntry(const std::string& lowered, const std::string& entry) {
  std::string key = lowerMicText(entry);
  return lowered == key || (lowered.size() > key.size() &&
                            lowered.compare(0, key.size(), key) == 0 && lowered[key.size()] == '.');
}

std::optional<std::string> aliasOf(const std::vector<std::string>& names) {
  for (const auto& name : names)
    if (!name.empty())
      if (auto bundle = ApplicationAliases::bundleIdentifier(name))
        return bundle;
  return std::nullopt;
}

} // namespace

MicActivityMonitor::MicActivityMonitor(AudioSystem& audio, const MicProcessTable& processes)
    : audio_(audio), processes_(processes) {}

const std::vector<std::string>& MicActivityMonitor::browserBundleIDs() {
  // The shared browser list; no two of its entries can match one identifier at equal length,
  // so its order never decides a match.
  static const std::vector<std::string> ids(knownBrowserBundleIDs().begin(),
                                            knownBrowserBundleIDs().end());
  return ids;
}

const std::vector<std::pair<std::string, MicActivityMonitor::Platform>>&
MicActivityMonitor::meetingAppBundleIDs() {
  static const std::vector<std::pair<std::string, Platform>> ids = {
      {"us.zoom.xos", Platform::zoom},
      {"com.microsoft.teams", Platform::teams},
      {"com.microsoft.teams2", Platform::teams},
      {"com.apple.FaceTime", Platform::facetime},
  };
  return ids;
}

std::optional<MicActivityMonitor::Classified>
MicActivityMonitor::classify(std::string_view bundleID, const std::optional<std::string>& owner) {
  if (bundleID.empty())
    return std::nullopt;
  std::string lowered = lowerMicText(bundleID);
  if (lowered.rfind(webkitHelperPrefix, 0) == 0) {
    if (!owner || lowerMicText(*owner).rfind(webkitHelperPrefix, 0) == 0)
      return std::nullopt;
    return classify(*owner, std::nullopt);
  }
  std::optional<Classified> best;
  auto consider = [&](const std::string& entry, MicRole role) {
    if (matchesEntry(lowered, entry) && (!best || entry.size() > best->bundleID.size()))
      best = Classified{entry, role};
  };
  for (const auto& entry : browserBundleIDs())
    consider(entry, MicRole::browser());
  for (const auto& [entry, platform] : meetingAppBundleIDs())
    consider(entry, MicRole::meetingApp(platform));
  return best;
}

std::optional<std::string>
MicActivityMonitor::applicationOf(const AudioSourceOutput& output) const {
  std::vector<std::string> own{output.processBinary};
  if (output.processID > 0)
    for (auto& name : processes_.names(output.processID))
      own.push_back(std::move(name));
  if (auto bundle = aliasOf(own))
    return bundle;
  if (output.processID <= 0)
    return std::nullopt;
  // A helper: the application is the nearest ancestor the table knows.
  std::optional<std::int32_t> pid = processes_.parent(output.processID);
  for (int step = 0; pid && *pid > 0 && step < kMostAncestors; ++step) {
    if (auto bundle = aliasOf(processes_.names(*pid)))
      return bundle;
    pid = processes_.parent(*pid);
  }
  return std::nullopt;
}

std::vector<MicCapture> MicActivityMonitor::captures() const {
  std::vector<MicCapture> found;
  std::unordered_set<std::string> taken;
  for (const auto& output : audio_.sourceOutputs()) {
    if (output.corked || output.fromMonitor)
      continue;
    auto application = applicationOf(output);
    if (!application)
      continue;
    auto classified = classify(*application, std::nullopt);
    if (!classified || !taken.insert(classified->bundleID).second)
      continue;
    found.push_back({output.processID, classified->bundleID, classified->role});
  }
  return found;
}

} // namespace orv
