/*
 * Checks the range of a raw number before it becomes a Status.
 */
#include "common/FocusedFieldReader.h"

namespace orv::FocusedFieldReader {

std::optional<Status> statusFromRaw(std::int64_t raw) {
  // The bounds follow the enumerators: a status numbered 3 would need the upper one raised.
  if (raw < 0 || raw > 2)
    return std::nullopt;
  return Status(raw);
}

} // namespace orv::FocusedFieldReader
