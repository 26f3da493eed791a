#pragma once

#include "base/ObservedValue.h"
#include "base/SettingsStore.h"

#include <cstdint>
#include <set>

namespace orv {

// The starred notes: a set of note ids kept in the settings store under "starredNoteIds", for
// the desktop account as a whole. Every toggle is stored at once. Main thread only.
class NoteStarsManager {
public:
  static constexpr const char* starredKey = "starredNoteIds";

  // The application's one instance over the standard settings store, created on first use.
  static NoteStarsManager& shared();

  // Loads what `defaults` holds.
  explicit NoteStarsManager(SettingsStore& defaults);
  virtual ~NoteStarsManager() = default;

  ObservedValue<std::set<int64_t>> starredNoteIds;

  bool isStarred(int64_t noteId) const { return starredNoteIds.get().count(noteId) != 0; }
  // Removes the id when starred, adds it otherwise, then stores the set.
  virtual void toggleStar(int64_t noteId);
  virtual void saveStars();
  // A stored value that is not a list of integers loads as no stars.
  virtual void loadStars();

private:
  SettingsStore& defaults_;
};

} // namespace orv
