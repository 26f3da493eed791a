#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "platform/calendar/ContactsSource.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// Finds the e-mail address of the person an action names: an address written in the action's
// texts, else a contacts search for the spoken name (each name searched once per process).
// Main thread only.
class RecipientResolver {
public:
  struct Problem {
    enum class Kind { ambiguous, noName, noAccess, notFound, noAddress };
    Kind kind = Kind::notFound;
    int count = 0; // the number of matching contacts with an address, for ambiguous
    bool operator==(const Problem&) const = default;
  };
  struct Resolution {
    std::optional<std::string> email;
    std::string displayName;
    std::optional<Problem> problem;
    bool operator==(const Resolution&) const = default;
  };
  // Search results by lower-cased trimmed name.
  using Cache = std::map<std::string, Resolution>;

  // Through the process's contacts source and cache.
  static Resolution resolve(const MeetingAction& action);
  static Resolution resolve(const MeetingAction& action, ContactsSource& contacts, Cache& cache);
  // The To: line of the dictation panel's action row.
  static std::string summary(const Resolution& resolution);

  // The contacts source of the process; until one is set, the address books are unavailable.
  static void setContactsSource(std::shared_ptr<ContactsSource> source);

private:
  static Resolution pick(const std::vector<ContactsSource::Candidate>& found,
                         const std::string& spoken);
};

} // namespace orv
