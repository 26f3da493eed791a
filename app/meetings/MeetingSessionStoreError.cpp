/*
 * Gives each refusal kind a fixed English sentence; a value outside the enum yields an empty
 * string.
 */
#include "app/meetings/MeetingSessionStoreError.h"

namespace orv {

std::string MeetingSessionStoreError::description() const {
  switch (kind) {
  case Kind::fileWriteInvalidFileName:
    return "The file name is invalid.";
  case Kind::fileReadNoPermission:
    return "You don't have permission to view the file.";
  }
  return {};
}

} // namespace orv
