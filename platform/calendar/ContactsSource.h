#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The user's address books as the recipient look-up sees them.
class ContactsSource {
public:
  struct Candidate {
    std::string name;                // given and family name joined by one space
    std::vector<std::string> emails; // in the contact's order
    bool operator==(const Candidate&) const = default;
  };
  struct Found {
    std::vector<Candidate> candidates;
    std::optional<std::string> failure; // the search failed; counts as no candidates
  };

  virtual ~ContactsSource() = default;
  // Whether the address books can be read at all.
  virtual bool available() = 0;
  // The contacts whose name matches, by the address books' own name matching. Bounded in time:
  // it runs on the main thread.
  virtual Found search(const std::string& name) = 0;
};

} // namespace orv
