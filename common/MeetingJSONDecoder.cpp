/*
 * Provides one shared decoder, which C++ initialises once even when threads race.
 */
#include "common/MeetingJSONDecoder.h"

namespace orv {

const MeetingJSONDecoder& meetingJSONDecoder() {
  static const MeetingJSONDecoder shared;
  return shared;
}

} // namespace orv
