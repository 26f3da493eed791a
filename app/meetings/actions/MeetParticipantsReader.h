#pragma once

#include "base/Clock.h"
#include "platform/accessibility/Accessibility.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class Workspace;

// Who takes part in a Google Meet call open in a web browser, read from the browser's
// accessibility tree: the Meet call page's controls carry the participants' names in their
// labels ("More options for Sam", "Sam's video", "Pin Sam"). Keeps no state. A read blocks its
// caller for about a second at most; it must run off the main thread (the accessibility layer's
// calls to other applications wait on them).
struct MeetParticipantsReader {
  struct Roster {
    std::vector<std::string> others; // each once, ignoring case, as first met
    std::optional<std::string> you;  // the user's own name as Meet shows it
    std::set<std::string> confident; // lower-cased names that are confirmed participants
    bool operator==(const Roster&) const = default;
  };

  // A label's pattern: a prefix or a suffix, and whether a match confirms the name alone.
  struct LabelPattern {
    std::string_view prefix;
    std::string_view suffix;
    bool strong = false;
  };
  // A name read from one label.
  struct Label {
    std::string name;
    bool you = false;
    bool strong = false;
    bool operator==(const Label&) const = default;
  };

  static const std::vector<LabelPattern>& labelPatterns();
  static const std::vector<std::string_view>& roleSuffixes();
  static const std::set<std::string, std::less<>>& ignoredNames();
  static const std::set<std::string, std::less<>>& ignoredLastWords();

  static constexpr double budgetSeconds = 1.0;
  static constexpr std::chrono::milliseconds requestTimeout{150};
  static constexpr std::size_t mostWindows = 8;
  static constexpr std::size_t pageSearchElements = 180;
  static constexpr int pageSearchDepth = 8;
  static constexpr std::size_t pageSearchChildren = 80;
  static constexpr std::size_t labelElements = 2500;
  static constexpr std::size_t labelChildren = 150;
  static constexpr std::size_t longestLabel = 120;
  static constexpr std::size_t longestName = 60;
  static constexpr std::size_t mostNameWords = 5;

  struct Environment {
    Accessibility& accessibility;
    Workspace& workspace;
    const Clock& clock; // the budget
  };

  // The roster of the first Meet call page with anyone on it; empty without accessibility
  // trust (no call is made then), without a browser or without such a page.
  static Roster read(const Environment& environment);
  // Over AT-SPI's D-Bus interfaces (a layer of its own, every request bounded by its own
  // time-out), the application's workspace and the real clock.
  static Roster read();

  // The running browsers' process identifiers, the front one first.
  static std::vector<int> browserProcessIDs(Workspace& workspace);
  // The Meet call page below `window`, breadth first; none past the deadline.
  static AccessibilityElementRef findMeetWebArea(Accessibility& accessibility,
                                                 const AccessibilityElementRef& window,
                                                 const Clock& clock, TimePoint deadline);
  // The names and descriptions of the page's elements, breadth first.
  static std::vector<std::string> collectLabels(Accessibility& accessibility,
                                                const AccessibilityElementRef& page,
                                                const Clock& clock, TimePoint deadline);
  static std::optional<Label> parseLabel(std::string_view label);
  static Roster buildRoster(const std::vector<std::string>& labels);
};

} // namespace orv
