#pragma once

namespace orv {

class ActionsService;
class CalendarService;
class Executor;
class NotesCacheManager;
class NotesService;

// The application's services a note screen works with, handed in by whoever builds the screen.
struct NoteScreenServices {
  NotesService& notesService;
  ActionsService& actionsService;
  NotesCacheManager& notesCache;
  Executor& background; // the backend client's worker
  CalendarService& calendarService;
};

} // namespace orv
