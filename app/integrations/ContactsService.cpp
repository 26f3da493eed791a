/*
 * Lists address book contacts as flat entries for the integrations. fetchContacts asks the
 * directory, reduces each contact through makeEntry and sorts the result by given name. A
 * directory that can't be reached gives an empty list, while a partial failure is recorded in
 * lastError beside the contacts that were read.
 */
#include "app/integrations/ContactsService.h"

#include "base/TextJoin.h"
#include "platform/calendar/DesktopContactsSource.h"

#include <unicode/coll.h>

#include <algorithm>
#include <chrono>

namespace orv {
namespace {

std::optional<std::string> firstOf(const std::vector<std::string>& values) {
  return values.empty() ? std::nullopt : std::optional<std::string>(values.front());
}

std::optional<std::string> unlessEmpty(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// Orders names by the default locale's collation rules, not by bytes. Without a collator the
// entries keep the directory's order. Stable, so contacts with equal given names stay in the order
// they were listed; empty given names come first.
void sortByGivenName(std::vector<ContactEntry>& entries) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::getDefault(), status));
  if (U_FAILURE(status) || !collator)
    return;
  std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
    // A fresh status for each comparison, since ICU skips its work when handed one that already
    // holds a failure.
    UErrorCode compared = U_ZERO_ERROR;
    return collator->compareUTF8(a.firstName, b.firstName, compared) == UCOL_LESS;
  });
}

} // namespace

ContactsService& ContactsService::shared() {
  // Callers list contacts on the main thread: one second per address book at most.
  static ContactsService service(std::make_shared<DesktopContactsSource>(std::chrono::seconds(1)));
  return service;
}

ContactsService::ContactsService(std::shared_ptr<ContactDirectory> directory)
    : store(std::move(directory)) {}

void ContactsService::requestAccess(const std::function<void(bool)>& done) {
  const bool granted = store->readable();
  // Set before `done` runs, so a callback that reads hasAccess sees the new answer.
  hasAccess.set(granted);
  if (done)
    done(granted);
}

std::vector<ContactEntry> ContactsService::fetchContacts(const std::string& name) {
  auto listing = store->list(name);
  // Returns before lastError is touched, so an earlier failure's text stays.
  if (!listing.reachable)
    return {};
  std::vector<ContactEntry> entries;
  entries.reserve(listing.contacts.size());
  for (const auto& contact : listing.contacts)
    entries.push_back(makeEntry(contact));
  sortByGivenName(entries);
  if (listing.failure)
    lastError.set(listing.failure);
  return entries;
}

ContactEntry ContactsService::makeEntry(const ContactDirectory::Contact& contact) {
  return {contact.identifier,
          contact.givenName,
          contact.familyName,
          firstOf(contact.emails),
          firstOf(contact.phones),
          unlessEmpty(contact.organization),
          formatAddress(contact.address)};
}

std::optional<std::string>
ContactsService::formatAddress(const std::optional<ContactDirectory::PostalAddress>& address) {
  if (!address)
    return std::nullopt;
  std::vector<std::string> parts;
  // The order here is the order in the text: city "Oslo", postal code "0150" and country "Norway"
  // with the rest empty give "Oslo, 0150, Norway".
  for (const auto* part :
       {&address->street, &address->city, &address->state, &address->postalCode, &address->country})
    if (!part->empty())
      parts.push_back(*part);
  if (parts.empty())
    return std::nullopt;
  return TextJoin::joined(parts, ", ");
}

} // namespace orv
