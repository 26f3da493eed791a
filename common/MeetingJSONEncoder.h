#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orv {

// The writer of meeting JSON (the session snapshot, the agent launcher's payloads): compact,
// the keys of every object in ascending order, "/" written as "\/", dates as whole-second UTC
// text (see MeetingDateCoding), no null ever written. Two encodes of equal values give the same
// bytes. A double that is not finite, or text that is not UTF-8, fails the encode with its path.
class MeetingJSONEncoder {
public:
  template <class T> Encoded encode(const T& value) const {
    Encoded out;
    try {
      out.text = text(toJson(value));
    } catch (const EncodeError& e) {
      out.error = e;
    }
    return out;
  }

  // The JSON text of an already built value, in this encoder's form.
  static std::string text(const nlohmann::json& value);
  // Compact JSON text with every "/" written as "\/".
  static std::string escapedSlashes(std::string compact);
};

// A new encoder with the settings above.
MeetingJSONEncoder makeMeetingJSONEncoder();
// The shared encoder every writer of meeting JSON uses, made on first use.
const MeetingJSONEncoder& meetingJSONEncoder();

} // namespace orv
