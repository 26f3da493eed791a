#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The one error of the meeting side, with its user-facing description.
struct MeetingLiveError {
  enum class Kind { notImplemented, staleRevision, helper, backend, helperUnavailable };

  Kind kind = Kind::helperUnavailable;
  std::string message;  // notImplemented: the name; helper and backend: the text
  int64_t expected = 0; // staleRevision: the store's revision
  int64_t got = 0;      // staleRevision: the response's revision
  int64_t status = 0;   // backend: the HTTP status, 0 where there is none

  static MeetingLiveError notImplemented(std::string name) {
    return {Kind::notImplemented, std::move(name), 0, 0, 0};
  }
  static MeetingLiveError staleRevision(int64_t expected, int64_t got) {
    return {Kind::staleRevision, {}, expected, got, 0};
  }
  static MeetingLiveError helper(std::string message) {
    return {Kind::helper, std::move(message), 0, 0, 0};
  }
  static MeetingLiveError backend(int64_t status, std::string message) {
    return {Kind::backend, std::move(message), 0, 0, status};
  }
  static MeetingLiveError helperUnavailable() { return {Kind::helperUnavailable, {}, 0, 0, 0}; }

  std::string description() const;
  // Same case with equal payloads.
  bool operator==(const MeetingLiveError&) const = default;
};

} // namespace orv
