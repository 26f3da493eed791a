#pragma once

#include "app/backend/Note.h"
#include "app/dictation/panel/SetAsideTakeNote.h"
#include "app/state/SidebarItem.h"
#include "base/Clock.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class AppState;

// One source application of the library: the notes that share a source key.
struct SourceAppGroup {
  std::string id;                      // the shared source key
  std::string appName;                 // of the note that opened the group
  std::optional<std::string> bundleId; // of that note, as stored
  int count = 0;
  double lastUsed = 0; // seconds since 1970 of the latest note
  Note sample;         // the note with that latest date
};

// The main window's state the note library reads and writes. The window owns one and hands it
// to the library page; the page changes it only through the rules below and its own controls.
struct LibraryState {
  std::string searchText;
  bool searchFieldFocused = false;
  std::optional<std::string> selectedSourceAppId;
  bool isSelectMode = false;
  std::set<int64_t> selectedNoteIds;
  std::optional<int64_t> selectedNoteId;
  std::optional<int64_t> intentPreviewNoteId;
  bool isRefreshing = false;
  std::optional<WallTime> lastRefreshedAt;
  std::optional<std::string> refreshError;
  // How many take notes wait for the backend, and why; none when none waits.
  std::optional<std::string> waitingNotes;
  // The take notes the backend refused, kept until tried again.
  std::vector<SetAsideTakeNote> setAsideNotes;
  // Take notes an earlier version left for no known server, sent only at the user's press:
  // "N dictations from an earlier version wait", and the button's "Send to <server>".
  std::optional<std::string> earlierNotes;
  std::string sendEarlierLabel;
  bool showDeleteConfirmation = false;
};

// How many notes the search text matches: in all, and per source key. The chosen app is left
// out, so each app's chip tells what choosing it would list.
struct SearchMatchCounts {
  int all = 0;
  std::map<std::string, int> byApp;
  int of(const std::string& sourceAppId) const {
    auto it = byApp.find(sourceAppId);
    return it == byApp.end() ? 0 : it->second;
  }
};

// What the library page shows, evaluated afresh from the whole note list on every draw.
// `currentPage` is the page the window shows for the sidebar's selection.
struct LibraryRules {
  static std::optional<std::string> sourceAppKey(const Note& note);
  // Latest used first; groups keep the name and bundle id of the note that opened them.
  static std::vector<SourceAppGroup> sourceAppGroups(const std::vector<Note>& notes);
  // The names the app chips show, one per group in order: a name two groups share is told
  // apart by the application identifier in brackets, on every group that has one.
  static std::vector<std::string> distinctAppNames(const std::vector<SourceAppGroup>& groups);
  static bool hasSearchQuery(const LibraryState& state);
  static bool isSearchActive(const LibraryState& state);
  static bool matchesSearch(const Note& note, const LibraryState& state);
  static std::vector<Note> visibleNotes(const std::vector<Note>& notes, const LibraryState& state,
                                        SidebarItem currentPage);
  // The same, as positions in `notes`: what the page and the counts use, copying nothing.
  static std::vector<size_t> visibleNoteIndices(const std::vector<Note>& notes,
                                                const LibraryState& state, SidebarItem currentPage);
  static SearchMatchCounts searchMatchCounts(const std::vector<Note>& notes,
                                             const LibraryState& state);
  static std::string resultsCountText(const std::vector<Note>& notes, const LibraryState& state,
                                      SidebarItem currentPage);
  static std::string libraryTitle(const LibraryState& state, SidebarItem currentPage);
  static std::string librarySubtitle(const std::vector<Note>& notes, const LibraryState& state,
                                     SidebarItem currentPage);
  // A click on a listed note: toggles it in select mode, else leaves search mode (moving the
  // sidebar to the note's page) and opens it.
  static void openNote(const Note& note, LibraryState& state, AppState& appState);

  // A note's text: the enhanced text whenever present (even empty), else the transcript.
  static const std::string& noteText(const Note& note);
  // The creation date in seconds since 1970; unreadable dates are the distant past.
  static double creationDate(const Note& note);
  // "n word" with "s" unless n is 1.
  static std::string counted(size_t n, std::string_view word);
  // Trims spaces, tabs and the other Unicode space separators, not line breaks.
  static std::string_view trimSpaces(std::string_view text);
  // Trims white space and line breaks.
  static std::string_view trimWhitespace(std::string_view text);
  // Case-insensitive containment under the current locale; marks must match.
  static bool containsIgnoringCase(std::string_view text, std::string_view query);
};

} // namespace orv
