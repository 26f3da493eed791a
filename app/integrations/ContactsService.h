#pragma once

#include "app/integrations/ContactEntry.h"
#include "base/ObservedValue.h"
#include "platform/calendar/ContactDirectory.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The application's read-only gateway to the user's address books. Nothing is cached: every
// listing asks the address books again. Main thread.
class ContactsService {
public:
  // The process-wide service over the desktop's address books (Evolution Data Server), made on
  // first use.
  static ContactsService& shared();

  explicit ContactsService(std::shared_ptr<ContactDirectory> store);

  const std::shared_ptr<ContactDirectory> store;
  // The answer of the last access request; false until one completes.
  ObservedValue<bool> hasAccess{false};
  // The last failure's text; a later success leaves it.
  ObservedValue<std::optional<std::string>> lastError;

  // The address books ask no permission: access is granted while they can be read.
  void requestAccess(const std::function<void(bool granted)>& done);
  // The contacts whose name matches (all for an empty name), ordered by given name; empty
  // without access. A failing address book sets lastError and the others are still listed.
  std::vector<ContactEntry> fetchContacts(const std::string& name);

  static ContactEntry makeEntry(const ContactDirectory::Contact& contact);
  // Street, city, state, postal code and country, the empty ones left out, joined with ", ";
  // none when nothing is left.
  static std::optional<std::string>
  formatAddress(const std::optional<ContactDirectory::PostalAddress>& address);
};

} // namespace orv
