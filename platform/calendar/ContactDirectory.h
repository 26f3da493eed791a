#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The user's address books read as whole contacts, for listing them.
class ContactDirectory {
public:
  struct PostalAddress {
    std::string street, city, state, postalCode, country;
    bool operator==(const PostalAddress&) const = default;
  };
  struct Contact {
    std::string identifier;
    std::string givenName, familyName;
    std::vector<std::string> emails, phones; // in the contact's order
    std::string organization;
    std::optional<PostalAddress> address; // the first one
  };
  struct Listing {
    bool reachable = false; // the address books could be asked at all
    std::vector<Contact> contacts;
    std::optional<std::string> failure; // an address book that failed; the others still listed
  };

  virtual ~ContactDirectory() = default;
  // Whether the address books can be read at all.
  virtual bool readable() = 0;
  // The contacts whose name matches (every contact for an empty name) of every address book, in
  // no particular order. Bounded in time per address book.
  virtual Listing list(const std::string& name) = 0;
};

} // namespace orv
