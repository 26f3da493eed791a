/*
 * Keeps the starred ids in memory as an observed value and mirrors them to the settings store as
 * an integer list. A toggle sets the new value before saving, since saveStars reads it back.
 */
#include "app/notes/NoteStarsManager.h"

namespace orv {

NoteStarsManager& NoteStarsManager::shared() {
  static NoteStarsManager manager(SettingsStore::standard()); // thread-safe one-time creation
  return manager;
}

NoteStarsManager::NoteStarsManager(SettingsStore& defaults) : defaults_(defaults) {
  // Runs this class's loadStars even when a subclass overrides it: the derived part is not built
  // yet.
  loadStars();
}

void NoteStarsManager::toggleStar(int64_t noteId) {
  auto ids = starredNoteIds.get();
  if (!ids.erase(noteId))
    ids.insert(noteId);
  starredNoteIds.set(std::move(ids));
  saveStars();
}

void NoteStarsManager::saveStars() {
  const auto& ids = starredNoteIds.get();
  defaults_.set(starredKey, std::vector<int64_t>(ids.begin(), ids.end()));
}

void NoteStarsManager::loadStars() {
  const auto stored = defaults_.integerList(starredKey).value_or(std::vector<int64_t>{});
  starredNoteIds.set(std::set<int64_t>(stored.begin(), stored.end()));
}

} // namespace orv
