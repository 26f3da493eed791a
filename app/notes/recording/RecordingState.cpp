/*
 * Compares two states only by the fields their kind uses, so leftover values in the others do not
 * count.
 */
#include "app/notes/recording/RecordingState.h"

namespace orv {

bool RecordingState::operator==(const RecordingState& other) const {
  if (kind != other.kind)
    return false;
  if (kind == Kind::done)
    return transcript == other.transcript && enhanced == other.enhanced && title == other.title;
  if (kind == Kind::error)
    return message == other.message;
  return true;
}

} // namespace orv
