/*
 * Sends saves whose answers may arrive after this object is gone. Each completion holds a weak
 * pointer to `alive_`, which expires with the object, and then returns without touching anything.
 * Otherwise it lowers `pending_` and passes the saved note or the failure text to its callback.
 */
#include "app/notes/detail/NoteLeaveSaves.h"

#include "app/notes/detail/NoteDetailModel.h"
#include "app/notes/detail/NoteSaveRequest.h"
#include "base/Log.h"

namespace orv {

NoteLeaveSaves::NoteLeaveSaves(Dependencies deps)
    : deps_(std::move(deps)), alive_(std::make_shared<NoteLeaveSaves*>(this)) {}

NoteLeaveSaves::~NoteLeaveSaves() = default;

void NoteLeaveSaves::save(int64_t noteId, UpdateNoteRequest request) {
  // Counted before sending, so the decrement in the completion always has its matching increment.
  ++pending_;
  std::weak_ptr<NoteLeaveSaves*> weak = alive_;
  NoteSaveRequest::send(deps_.apiClient, deps_.notesCache, deps_.main, noteId, std::move(request),
                        [weak](Outcome<Note> saved) {
                          auto self = weak.lock();
                          if (!self)
                            return;
                          // The first star reads the shared pointer, the second the object's
                          // address stored in it.
                          auto& me = **self;
                          --me.pending_;
                          if (saved.ok()) {
                            if (me.deps_.replaceNote)
                              me.deps_.replaceNote(saved.value());
                            return;
                          }
                          Log::line("NoteDetail", "saving on leave failed");
                          if (me.deps_.reportFailure)
                            me.deps_.reportFailure(NoteDetailModel::saveFailedText);
                        });
}

} // namespace orv
