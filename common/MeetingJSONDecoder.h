#pragma once

#include "base/StrictJson.h"

#include <string_view>

namespace orv {

// The reader of meeting JSON: strict records (see StrictJson.h) with dates as whole-second
// internet date-time text (see MeetingDateCoding). Any key order and spacing are read.
class MeetingJSONDecoder {
public:
  template <class T> Decoded<T> decode(std::string_view text) const { return decodeJson<T>(text); }
};

// The shared decoder, made on first use.
const MeetingJSONDecoder& meetingJSONDecoder();

} // namespace orv
