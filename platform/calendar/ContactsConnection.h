#pragma once

#include "platform/calendar/ContactDirectory.h"
#include "platform/calendar/ContactsSource.h"

#include <chrono>
#include <optional>
#include <string>

namespace orv {

// The user's address books whole: both views of them, and why none can be read.
class ContactsConnection : public ContactsSource, public ContactDirectory {
public:
  // Why no address book can be read now (it connects first, within `bound` or the source's
  // own); none when one can.
  virtual std::optional<std::string>
  unreachableReason(std::optional<std::chrono::milliseconds> bound) = 0;
  std::optional<std::string> unreachableReason() { return unreachableReason(std::nullopt); }
};

} // namespace orv
