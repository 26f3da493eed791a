#pragma once

#include "app/meetings/MeetingChunkAnalysis.h"
#include "app/meetings/MeetingCleanupOutcome.h"
#include "app/meetings/MeetingNameGuess.h"
#include "app/meetings/MeetingTranscriptFix.h"

#include "base/Clock.h"
#include "base/Executor.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

class MeetingTranscriptCleaning;

// Text rules for the transcript of a finished meeting, and the on-device clean-up that uses
// them. A transcript is blocks separated by "\n\n": an optional "With: " header, spoken lines
// "[mm:ss] mark Label: words" (mark "🙋" for the user, "👥" for the other side) and gap notices.
// Counts are in user-perceived characters.
class MeetingTranscriptCleanup {
public:
  // The marks a transcript line starts with: the user, and everyone else.
  static constexpr std::string_view youMark = "🙋";
  static constexpr std::string_view themMark = "👥";

  struct ParsedLine {
    std::optional<std::string> speaker; // "You", "Them" or none
    std::string text;

    bool operator==(const ParsedLine&) const = default;
  };
  using Names = std::map<std::string, std::string>;
  using Done = std::function<void(std::optional<MeetingCleanupOutcome>)>;

  // Every spoken line's text tidied; other lines unchanged.
  static std::string tidyLines(std::string_view transcript);
  // Fillers, hedges and stutters out, punctuation and spacing mended, sentences capitalised.
  static std::string tidyText(std::string_view text);
  static std::string capitaliseSentences(std::string_view text);
  static std::vector<ParsedLine> parseLines(std::string_view transcript);
  // Whole blocks packed into slices of at most 2800 characters; a longer block stands alone.
  static std::vector<std::string> slices(std::string_view transcript);
  // The text with each usable fix applied at whole-word occurrences, and the fixes applied.
  static std::pair<std::string, std::vector<MeetingTranscriptFix>>
  applyFixes(const std::vector<MeetingTranscriptFix>& fixes, std::string_view text);
  static bool isPlausibleName(std::string_view name);
  static bool transcriptSupportsName(std::string_view name, std::string_view side,
                                     const std::vector<ParsedLine>& lines);
  static Names acceptedNames(const std::vector<MeetingNameGuess>& guesses,
                             std::string_view transcript);
  static std::vector<std::string> distinctItems(const std::vector<std::string>& items,
                                                std::size_t limit);
  static std::vector<MeetingChunkAnalysis::Action>
  mergedActions(const std::vector<MeetingChunkAnalysis::Action>& actions, const Names& names);
  // The spoken lines' heads relabelled with the accepted names.
  static std::string applySpeakerNames(const Names& names, std::string_view transcript);

  // The on-device clean-up within `budget` seconds, on `main` (which also runs its timers),
  // measured on `clock`. `done` gets no outcome when nothing was analysed in time.
  static void clean(std::string transcript, std::vector<std::string> inviteNames,
                    std::shared_ptr<MeetingTranscriptCleaning> cleaner, double budget,
                    const Clock& clock, Executor& main, Done done);

  // A spoken line's head (up to and including its ":") and its text trimmed of spaces and tabs:
  // the line begins with "[" and its ":" is the first after the first "]", at most 40
  // characters on. Nothing for any other line.
  static std::optional<std::pair<std::string_view, std::string_view>>
  spokenLineParts(std::string_view line);
  // Pieces of `text` between occurrences of `separator` (empty pieces kept).
  static std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator);

  // The lower-case words that are never taken for a name.
  static const std::set<std::string>& nonNameWords();
};

} // namespace orv
