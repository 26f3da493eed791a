#include "app/meetings/actions/MeetParticipantsReader.h"

#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextPieces.h"
#include "base/TextTrim.h"
#include "base/Utf8.h"
#include "common/BrowserBundleIDs.h"
#include "common/GoogleAmbrelleBase.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/workspace/Workspace.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace orv {

namespace {

// `text` without its first (or last) `n` characters.
std::string_view withoutLeading(std::string_view text, std::size_t n) {
  return text.substr(Graphemes::prefix(text, n).size());
}
std::string_view withoutTrailing(std::string_view text, std::size_t n) {
  return text.substr(0, text.size() - Graphemes::suffix(text, n).size());
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool holdsLetter(std::string_view text) {
  bool letter = false;
  Utf8::forEach(text, [&](char32_t c) { letter = letter || u_isalpha(UChar32(c)); });
  return letter;
}

bool isAcceptableName(std::string_view name) {
  if (name.empty() || Graphemes::count(name) > MeetParticipantsReader::longestName)
    return false;
  const std::string lower = TextFolding::lowercased(name);
  if (MeetParticipantsReader::ignoredNames().count(lower))
    return false;
  const auto words = TextPieces::nonEmpty(lower, ' ');
  const std::string_view last = lower.find(' ') == std::string::npos
                                    ? std::string_view(lower)
                                    : std::string_view(lower).substr(lower.rfind(' ') + 1);
  if (MeetParticipantsReader::ignoredLastWords().count(last))
    return false;
  return holdsLetter(name) && words.size() <= MeetParticipantsReader::mostNameWords;
}

} // namespace

const std::vector<MeetParticipantsReader::LabelPattern>& MeetParticipantsReader::labelPatterns() {
  static const std::vector<LabelPattern> patterns{
      {"more options for ", {}, true},
      {"more actions for ", {}, true},
      {"pin video for ", {}, true},
      {{}, "'s video", true},
      {"pin ", {}, false},
      {"unpin ", {}, false},
      {"mute ", {}, false},
  };
  return patterns;
}

const std::vector<std::string_view>& MeetParticipantsReader::roleSuffixes() {
  static const std::vector<std::string_view> suffixes{
      " (you)",          " (host)",         " (co-host)", " (presenting)",
      " (meeting host)", " (presentation)", " (guest)"};
  return suffixes;
}

const std::set<std::string, std::less<>>& MeetParticipantsReader::ignoredNames() {
  static const std::set<std::string, std::less<>> names{"everyone",
                                                        "everyone else",
                                                        "others",
                                                        "participants",
                                                        "people",
                                                        "you",
                                                        "yourself",
                                                        "all",
                                                        "this call",
                                                        "call",
                                                        "the call",
                                                        "the meeting",
                                                        "meeting",
                                                        "presentation",
                                                        "your camera",
                                                        "your microphone",
                                                        "your video",
                                                        "your screen",
                                                        "your presentation",
                                                        "chat",
                                                        "captions",
                                                        "screen",
                                                        "tab",
                                                        "this tab",
                                                        "tabs",
                                                        "site",
                                                        "this site",
                                                        "page",
                                                        "this page",
                                                        "window",
                                                        "microphone",
                                                        "mic",
                                                        "camera",
                                                        "video",
                                                        "audio",
                                                        "sound",
                                                        "speaker",
                                                        "speakers",
                                                        "notifications",
                                                        "self view",
                                                        "self-view",
                                                        "main stage",
                                                        "sidebar",
                                                        "grid",
                                                        "tile",
                                                        "tiles",
                                                        "picture-in-picture",
                                                        "hand",
                                                        "reactions",
                                                        "background",
                                                        "effects",
                                                        "host controls",
                                                        "to main screen"};
  return names;
}

const std::set<std::string, std::less<>>& MeetParticipantsReader::ignoredLastWords() {
  static const std::set<std::string, std::less<>> words{
      "tab",   "microphone", "mic",          "camera",   "video",
      "audio", "screen",     "presentation", "window",   "page",
      "site",  "sound",      "speaker",      "speakers", "notifications"};
  return words;
}

std::optional<MeetParticipantsReader::Label>
MeetParticipantsReader::parseLabel(std::string_view label) {
  const std::string_view trimmed = TextTrim::whitespace(label);
  if (trimmed.empty() || Graphemes::count(trimmed) > longestLabel)
    return std::nullopt;
  const std::string lower = TextFolding::lowercased(trimmed);
  const LabelPattern* matched = nullptr;
  std::string_view name;
  for (const auto& pattern : labelPatterns()) {
    if (!pattern.prefix.empty() && lower.starts_with(pattern.prefix)) {
      name = withoutLeading(trimmed, Utf8::codePointCount(pattern.prefix));
    } else if (!pattern.suffix.empty() && endsWith(lower, pattern.suffix)) {
      name = withoutTrailing(trimmed, Utf8::codePointCount(pattern.suffix));
    } else {
      continue;
    }
    matched = &pattern;
    break;
  }
  if (!matched)
    return std::nullopt;
  Label result{std::string(TextTrim::whitespace(name)), false, matched->strong};
  for (const auto suffix : roleSuffixes()) {
    if (!endsWith(TextFolding::lowercased(result.name), suffix))
      continue;
    result.name = std::string(
        TextTrim::whitespace(withoutTrailing(result.name, Utf8::codePointCount(suffix))));
    if (suffix == " (you)")
      result.you = true;
  }
  if (!isAcceptableName(result.name))
    return std::nullopt;
  return result;
}

MeetParticipantsReader::Roster
MeetParticipantsReader::buildRoster(const std::vector<std::string>& labels) {
  Roster roster;
  std::set<std::string> keys;
  std::map<std::string, std::set<std::string>> weakLabels;
  for (const auto& text : labels) {
    auto label = parseLabel(text);
    if (!label)
      continue;
    if (label->you) {
      if (!roster.you)
        roster.you = label->name;
      continue;
    }
    const std::string key = TextFolding::lowercased(label->name);
    if (keys.insert(key).second)
      roster.others.push_back(label->name);
    if (label->strong)
      roster.confident.insert(key);
    else
      weakLabels[key].insert(TextFolding::lowercased(TextTrim::whitespace(text)));
  }
  for (const auto& [key, texts] : weakLabels)
    if (texts.size() >= 2)
      roster.confident.insert(key);
  return roster;
}

std::vector<int> MeetParticipantsReader::browserProcessIDs(Workspace& workspace) {
  std::vector<int> pids;
  for (const auto& running : workspace.runningApplications()) {
    const auto& app = running.application;
    if (app.processIdentifier > 0 && app.bundleIdentifier &&
        knownBrowserBundleIDs().count(*app.bundleIdentifier) &&
        std::find(pids.begin(), pids.end(), app.processIdentifier) == pids.end())
      pids.push_back(app.processIdentifier);
  }
  if (auto front = workspace.frontmostApplication()) {
    auto it = std::find(pids.begin(), pids.end(), front->processIdentifier);
    if (it != pids.end())
      std::rotate(pids.begin(), it, it + 1);
  }
  return pids;
}

AccessibilityElementRef
MeetParticipantsReader::findMeetWebArea(Accessibility& accessibility,
                                        const AccessibilityElementRef& window, const Clock& clock,
                                        TimePoint deadline) {
  std::deque<std::pair<AccessibilityElementRef, int>> queue{{window, 0}};
  std::size_t visited = 0;
  while (!queue.empty() && visited < pageSearchElements) {
    if (clock.now() >= deadline)
      return nullptr;
    auto [element, depth] = std::move(queue.front());
    queue.pop_front();
    ++visited;
    const AccessibilityRole role = accessibility.role(*element);
    if (role == AccessibilityRole::documentWeb) {
      auto url = accessibility.documentAttribute(*element, "DocURL");
      if (url && GoogleAmbrelleBase::meetCode(*url))
        return element;
    }
    if (depth > pageSearchDepth || role == AccessibilityRole::toolBar ||
        role == AccessibilityRole::menuBar)
      continue;
    for (auto& child : accessibility.children(*element, pageSearchChildren))
      queue.emplace_back(std::move(child), depth + 1);
  }
  return nullptr;
}

std::vector<std::string> MeetParticipantsReader::collectLabels(Accessibility& accessibility,
                                                               const AccessibilityElementRef& page,
                                                               const Clock& clock,
                                                               TimePoint deadline) {
  std::vector<std::string> labels;
  std::deque<AccessibilityElementRef> queue{page};
  std::size_t visited = 0;
  while (!queue.empty() && visited < labelElements && clock.now() < deadline) {
    auto element = std::move(queue.front());
    queue.pop_front();
    ++visited;
    // AT-SPI has no help text: names and descriptions carry the labels.
    if (auto name = accessibility.name(*element))
      labels.push_back(*name);
    if (auto description = accessibility.description(*element))
      labels.push_back(*description);
    for (auto& child : accessibility.children(*element, labelChildren))
      queue.push_back(std::move(child));
  }
  return labels;
}

MeetParticipantsReader::Roster MeetParticipantsReader::read(const Environment& env) {
  Accessibility& accessibility = env.accessibility;
  if (!accessibility.isTrusted())
    return {};
  const TimePoint deadline = env.clock.now() + seconds(budgetSeconds);
  for (int pid : browserProcessIDs(env.workspace)) {
    if (env.clock.now() >= deadline)
      break;
    std::optional<Roster> found;
    accessibility.withRequestTimeout(requestTimeout, [&] {
      auto windows = accessibility.applicationWindows(pid);
      if (windows.size() > mostWindows)
        windows.resize(mostWindows);
      for (const auto& window : windows) {
        auto page = findMeetWebArea(accessibility, window, env.clock, deadline);
        if (!page)
          continue;
        Roster roster = buildRoster(collectLabels(accessibility, page, env.clock, deadline));
        if (!roster.others.empty() || roster.you) {
          found = std::move(roster);
          return;
        }
      }
    });
    if (found)
      return *found;
  }
  return {};
}

MeetParticipantsReader::Roster MeetParticipantsReader::read() {
  // The roster's own layer speaks AT-SPI's D-Bus interfaces directly: libatspi dispatches the
  // browsers' cache signals inside its own requests and can deadlock there for good, where
  // each GDBus request here simply ends at its time-out.
  static DbusAccessibility* accessibility = new DbusAccessibility({}); // kept to the end
  return read({*accessibility, Workspace::shared(), Clock::system()});
}

} // namespace orv
