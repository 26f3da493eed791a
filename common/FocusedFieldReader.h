#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the detector service reads of an application's focused text field, shared by the service
// that reads it and the application that receives it. The service's read is declared with the
// service (services/ambrelle/FocusedFieldReader.h).
namespace orv::FocusedFieldReader {

enum class Status : std::int64_t {
  unreadable = 0, // no trust, no focused field, focus in another process, no text, too long
  read = 1,       // the field's text was read
  secure = 2,     // a password field: its text is never read
};

// The status of a raw value sent between the processes; nothing outside 0...2.
std::optional<Status> statusFromRaw(std::int64_t raw);

struct Snapshot {
  Status status = Status::unreadable;
  std::string value;                  // the whole text when read, else empty
  std::int64_t selectionLocation = 0; // UTF-16 units from the start; 0 when not reported
  std::int64_t selectionLength = 0;   // UTF-16 units; 0 for a bare caret

  static Snapshot unreadable() { return {}; }
  static Snapshot secure() { return {Status::secure, {}, 0, 0}; }
  bool operator==(const Snapshot&) const = default;
};

} // namespace orv::FocusedFieldReader
