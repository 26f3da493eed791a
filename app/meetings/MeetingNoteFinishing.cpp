/*
 * Records note IDs in a settings backlog and decides whether a proposed meeting title is fit to
 * use, returning it tidied and cut to length.
 */
#include "app/meetings/MeetingNoteFinishing.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/SettingsStore.h"
#include "base/UnicodeText.h"

#include <set>
#include <vector>

namespace orv {

namespace {

constexpr std::size_t titleLimit = 80;

bool isTitleTrim(char32_t c) {
  return UnicodeText::isWhitespaceOrNewline(static_cast<UChar32>(c)) || c == U'"' || c == U'\'' ||
         c == U'.';
}

std::string titleTrimmed(const std::optional<std::string>& text) {
  if (!text)
    return {};
  // Starting with `start` at the end and `end` at 0 leaves start < end false when nothing
  // survives. For "Budget." with its quotes, `start` becomes 1 and `end` 7, which gives Budget.
  std::size_t start = text->size();
  std::size_t end = 0;
  for (std::size_t offset = 0; offset < text->size();) {
    const auto at = offset;
    if (!isTitleTrim(CharacterClass::decode(*text, offset))) {
      start = std::min(start, at);
      end = offset;
    }
  }
  return start < end ? text->substr(start, end - start) : std::string();
}

} // namespace

void addToMeetingSummaryBacklog(SettingsStore& settings, std::int64_t noteID) {
  const std::string key = "meetingSummaryBacklog";
  const auto stored = settings.integerList(key).value_or(std::vector<std::int64_t>{});
  // The set makes adding an ID twice harmless and stores the list in ascending order.
  std::set<std::int64_t> ids(stored.begin(), stored.end());
  ids.insert(noteID);
  settings.set(key, std::vector<std::int64_t>(ids.begin(), ids.end()));
}

std::optional<std::string> usableMeetingTitle(const std::optional<std::string>& proposed,
                                              const std::optional<std::string>& firstOther,
                                              const std::optional<std::string>& secondOther) {
  const auto title = titleTrimmed(proposed);
  if (title.empty() || UnicodeText::lowercased(title) == "meeting")
    return std::nullopt;
  // A missing other title trims to an empty string, which cannot match, as an empty `title` has
  // already returned.
  if (title == titleTrimmed(firstOther) || title == titleTrimmed(secondOther))
    return std::nullopt;
  return std::string(Graphemes::prefix(title, titleLimit));
}

} // namespace orv
