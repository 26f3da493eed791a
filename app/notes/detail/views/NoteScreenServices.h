#pragma once

#include <memory>

namespace orv {

class ActionsService;
class CalendarService;
class Executor;
class NotesCacheManager;
class NotesService;
class VoiceService;

// The application's services a note screen works with, handed in by whoever builds the screen.
struct NoteScreenServices {
  NotesService& notesService;
  ActionsService& actionsService;
  NotesCacheManager& notesCache;
  Executor& background; // the backend client's worker
  CalendarService& calendarService;
  std::shared_ptr<VoiceService> voiceService;
};

} // namespace orv
