/*
 * Derives what the note library shows from the note list and the window's state: source app
 * groups, search matches, visible notes and the texts around them. Notes are tied to an app by a
 * normalised key, which grouping, filtering and counting all share. An active search looks across
 * both pages, while otherwise the current page decides which kind of note is listed. The functions
 * only read their input, except openNote, which changes the library state and the sidebar.
 * Searches over the whole list fold the query once and then test note by note.
 */
#include "app/state/LibraryRules.h"

#include "app/state/AppState.h"
#include "base/InternetDateTime.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"

#include <algorithm>
#include <limits>

namespace orv {
namespace {

// The code point that starts at `i` and its length; nothing for an ill-formed sequence.
bool decodeAt(std::string_view s, size_t i, char32_t& cp, size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    len = 1;
    return true;
  }
  // The lead byte tells the length; a continuation byte in this place gives 0 and is refused, as
  // is a sequence cut off by the end of the text. `cp` may be unset on failure, so callers test
  // the result first.
  len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (len == 0 || i + len > s.size())
    return false;
  // Keeps the payload bits of the lead byte, to which each further byte adds six. For C2 A0 the
  // mask is 1F, leaving 2; shifted by six and joined with 20 this gives A0, the no-break space.
  cp = b & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80)
      return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  return true;
}

// Tab and the Unicode space separators (category Zs).
bool isSpace(char32_t cp) {
  return cp == 0x09 || cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Whether `text` holds `foldedQuery` (already case-folded) once folded itself. ASCII text folds
// to its ASCII lower case, so it is compared in place; other text goes through ICU.
bool containsFolded(std::string_view text, std::string_view foldedQuery) {
  if (foldedQuery.empty())
    return true;
  bool ascii = true;
  for (unsigned char c : text)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii)
    return TextFolding::folded(text, TextFolding::caseInsensitive).find(foldedQuery) !=
           std::string::npos;
  // Only the text is lowered here, since the query comes in folded.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::search(text.begin(), text.end(), foldedQuery.begin(), foldedQuery.end(),
                     [&](char a, char b) { return lower(a) == b; }) != text.end();
}

} // namespace

// The result is a view into `text` and is valid only as long as the caller's string.
std::string_view LibraryRules::trimSpaces(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    char32_t cp;
    size_t len;
    if (!decodeAt(text, start, cp, len) || !isSpace(cp))
      break;
    start += len;
  }
  size_t end = text.size();
  while (end > start) {
    // Step back to the start of the last code point.
    size_t i = end - 1;
    while (i > start && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      --i;
    char32_t cp;
    size_t len;
    // The code point must reach exactly to `end`. In a space followed by a stray 80 byte, the step
    // back lands on the space, whose length of 1 falls short, so trimming stops instead of
    // dropping the stray byte.
    if (!decodeAt(text, i, cp, len) || i + len != end || !isSpace(cp))
      break;
    end = i;
  }
  return text.substr(start, end - start);
}

std::string_view LibraryRules::trimWhitespace(std::string_view text) {
  // TextTrimming gives a copy; find the same span in place.
  const std::string trimmed = TextTrimming::trimmed(text);
  if (trimmed.empty())
    return {};
  // The first match is the right one, because only trimmed characters stand before it and the copy
  // starts with none of them. For "  Mail " it is found at 2 with length 4.
  const size_t at = text.find(trimmed);
  return text.substr(at, trimmed.size());
}

// Folds both sides on each call, which suits a single note; the functions that walk the whole list
// use FoldedQuery instead.
bool LibraryRules::containsIgnoringCase(std::string_view text, std::string_view query) {
  if (query.empty())
    return true;
  const std::string folded = TextFolding::folded(text, TextFolding::caseInsensitive);
  return folded.find(TextFolding::folded(query, TextFolding::caseInsensitive)) != std::string::npos;
}

const std::string& LibraryRules::noteText(const Note& note) {
  return note.enhancedText ? *note.enhancedText : note.transcript;
}

double LibraryRules::creationDate(const Note& note) {
  return parseInternetDateTime(note.createdAt).value_or(std::numeric_limits<double>::lowest());
}

std::string LibraryRules::counted(size_t n, std::string_view word) {
  std::string out = std::to_string(n) + " " + std::string(word);
  if (n != 1)
    out += "s";
  return out;
}

std::optional<std::string> LibraryRules::sourceAppKey(const Note& note) {
  // The bundle identifier wins, and a blank one falls through to the name. " Com.Foo.Mail " gives
  // "com.foo.mail", while a note with just the name "Mail" gives "name:mail", so the two land in
  // different groups.
  if (note.sourceBundleId) {
    auto bundle = trimWhitespace(*note.sourceBundleId);
    if (!bundle.empty())
      return TextFolding::lowercased(bundle);
  }
  if (note.sourceApp) {
    auto name = trimWhitespace(*note.sourceApp);
    // The prefix keeps a name from coinciding with another app's bundle identifier.
    if (!name.empty())
      return "name:" + TextFolding::lowercased(name);
  }
  return std::nullopt;
}

std::vector<SourceAppGroup> LibraryRules::sourceAppGroups(const std::vector<Note>& notes) {
  std::vector<SourceAppGroup> groups;
  std::vector<std::pair<std::string, size_t>> index; // key -> position, few groups
  for (const Note& note : notes) {
    auto key = sourceAppKey(note);
    if (!key)
      continue;
    const double date = creationDate(note);
    auto found = std::find_if(index.begin(), index.end(),
                              [&](const auto& entry) { return entry.first == *key; });
    if (found == index.end()) {
      SourceAppGroup group;
      group.id = *key;
      group.appName = note.sourceDisplayName();
      group.bundleId = note.sourceBundleId;
      group.count = 1;
      group.lastUsed = date;
      group.sample = note;
      // Taken before the push, the size is the new group's position. Positions stay valid when the
      // vector grows, which pointers would not; the sort below breaks them, but the index is no
      // longer used by then.
      index.emplace_back(*key, groups.size());
      groups.push_back(std::move(group));
      continue;
    }
    SourceAppGroup& group = groups[found->second];
    ++group.count;
    // Strictly later, so among equal dates the note that comes first in the list stays the sample.
    // An unreadable date never replaces one that could be read.
    if (date > group.lastUsed) {
      group.lastUsed = date;
      group.sample = note;
    }
  }
  // Stable, so groups with equal dates keep the order in which their first notes appear.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.lastUsed > b.lastUsed; });
  return groups;
}

std::vector<std::string> LibraryRules::distinctAppNames(const std::vector<SourceAppGroup>& groups) {
  std::vector<std::string> names;
  for (const SourceAppGroup& group : groups) {
    std::string name = group.appName;
    // The count includes the group itself, so more than 1 means a shared name. It compares the
    // stored names, not the ones already extended: two groups named "Mail" become "Mail (a.mail)"
    // and "Mail (b.mail)".
    const auto same = std::count_if(groups.begin(), groups.end(), [&](const SourceAppGroup& g) {
      return g.appName == group.appName;
    });
    if (same > 1 && group.bundleId) {
      const auto id = trimWhitespace(*group.bundleId);
      if (!id.empty())
        name += " (" + std::string(id) + ")";
    }
    names.push_back(std::move(name));
  }
  return names;
}

bool LibraryRules::hasSearchQuery(const LibraryState& state) {
  return !trimSpaces(state.searchText).empty();
}

bool LibraryRules::isSearchActive(const LibraryState& state) {
  // Focus alone is enough, so search mode begins before anything is typed.
  return hasSearchQuery(state) || state.searchFieldFocused || state.selectedSourceAppId.has_value();
}

bool LibraryRules::matchesSearch(const Note& note, const LibraryState& state) {
  // The chosen app and the search text must both match.
  if (state.selectedSourceAppId) {
    auto key = sourceAppKey(note);
    if (!key || *key != *state.selectedSourceAppId)
      return false;
  }
  if (!hasSearchQuery(state))
    return true;
  const std::string_view query = trimSpaces(state.searchText);
  // The whole query has to occur within one field; words spread over title and text do not match.
  return containsIgnoringCase(note.title, query) || containsIgnoringCase(noteText(note), query) ||
         (note.sourceApp && containsIgnoringCase(*note.sourceApp, query));
}

namespace {

// The search text, folded once: the matching runs on every draw over the whole list.
class FoldedQuery {
public:
  explicit FoldedQuery(const LibraryState& state)
      : any_(LibraryRules::hasSearchQuery(state)),
        folded_(any_ ? TextFolding::folded(LibraryRules::trimSpaces(state.searchText),
                                           TextFolding::caseInsensitive)
                     : std::string()) {}
  bool matches(const Note& note) const {
    auto has = [&](std::string_view text) { return containsFolded(text, folded_); };
    return !any_ || has(note.title) || has(LibraryRules::noteText(note)) ||
           (note.sourceApp && has(*note.sourceApp));
  }

private:
  // Has to stay declared before folded_, whose initialiser reads it.
  bool any_;
  std::string folded_;
};

} // namespace

SearchMatchCounts LibraryRules::searchMatchCounts(const std::vector<Note>& notes,
                                                  const LibraryState& state) {
  SearchMatchCounts counts;
  const FoldedQuery query(state);
  for (const Note& note : notes) {
    if (!query.matches(note))
      continue;
    ++counts.all;
    // A note without a source key counts in the total alone, so the app counts can add up to less
    // than it.
    if (auto key = sourceAppKey(note))
      ++counts.byApp[*key];
  }
  return counts;
}

std::vector<size_t> LibraryRules::visibleNoteIndices(const std::vector<Note>& notes,
                                                     const LibraryState& state,
                                                     SidebarItem currentPage) {
  std::vector<size_t> out;
  // With the field focused but empty and no app chosen, the query matches every note, so the list
  // holds notes and meetings together.
  if (isSearchActive(state)) {
    const FoldedQuery query(state);
    for (size_t i = 0; i < notes.size(); ++i) {
      const Note& note = notes[i];
      if (state.selectedSourceAppId) {
        auto key = sourceAppKey(note);
        if (!key || *key != *state.selectedSourceAppId)
          continue;
      }
      if (query.matches(note))
        out.push_back(i);
    }
    return out;
  }
  // Outside search a note is listed on exactly one of two kinds of page: transcripts on the
  // meeting page, the rest on any other.
  const bool meetings = currentPage == SidebarItem::meetingNotes;
  for (size_t i = 0; i < notes.size(); ++i)
    if (notes[i].isMeetingTranscript() == meetings)
      out.push_back(i);
  return out;
}

std::vector<Note> LibraryRules::visibleNotes(const std::vector<Note>& notes,
                                             const LibraryState& state, SidebarItem currentPage) {
  const auto indices = visibleNoteIndices(notes, state, currentPage);
  std::vector<Note> out;
  out.reserve(indices.size());
  for (size_t i : indices)
    out.push_back(notes[i]);
  return out;
}

std::string LibraryRules::resultsCountText(const std::vector<Note>& notes,
                                           const LibraryState& state, SidebarItem currentPage) {
  // Counts the same indices that the list is built from, so the number agrees with the notes
  // shown.
  const size_t n = visibleNoteIndices(notes, state, currentPage).size();
  if (isSearchActive(state))
    return std::to_string(n) + (n == 1 ? " result" : " results");
  if (currentPage == SidebarItem::meetingNotes)
    return counted(n, "meeting note");
  return counted(n, "note");
}

std::string LibraryRules::libraryTitle(const LibraryState& state, SidebarItem currentPage) {
  if (isSearchActive(state))
    return "Search";
  return currentPage == SidebarItem::meetingNotes ? "Meeting notes" : "Your notes";
}

std::string LibraryRules::librarySubtitle(const std::vector<Note>& notes, const LibraryState& state,
                                          SidebarItem currentPage) {
  if (isSearchActive(state)) {
    // If no note carries the chosen key any more, for instance after its last note was deleted, no
    // group is found and the general search text is used.
    if (state.selectedSourceAppId) {
      for (const auto& group : sourceAppGroups(notes))
        if (group.id == *state.selectedSourceAppId)
          return "Notes you dictated into " + group.appName + ".";
    }
    return "Every note and meeting transcript, searched together. Pick an app to narrow it.";
  }
  if (currentPage == SidebarItem::meetingNotes)
    return "Transcripts from meetings you recorded, both sides of the call.";
  return "Your saved recordings and dictation history.";
}

void LibraryRules::openNote(const Note& note, LibraryState& state, AppState& appState) {
  if (state.isSelectMode) {
    // erase returns 0 when the id was not selected, and only then is it inserted. The early return
    // leaves the search as it is, so several results can be picked in turn.
    if (!state.selectedNoteIds.erase(note.id))
      state.selectedNoteIds.insert(note.id);
    return;
  }
  if (isSearchActive(state)) {
    // All three have to be cleared, since any one of them would keep the search active.
    state.searchText.clear();
    state.selectedSourceAppId.reset();
    state.searchFieldFocused = false;
    // Without this the window could return to a page that does not list the opened note, as
    // results come from both.
    appState.setSelectedSidebarItem(note.isMeetingTranscript() ? SidebarItem::meetingNotes
                                                               : SidebarItem::notes);
  }
  state.selectedNoteId = note.id;
}

} // namespace orv
