/*
 * Reads contacts from Evolution Data Server's address books by running text queries over connected
 * book clients. connect() fills the map of clients, query() walks it and hands each contact to a
 * callback, and the callback turns it into a full contact for list() or a short candidate for
 * search(). The mutex guards the session and the map. list() connects first, but search() uses
 * only the books already connected, so a call that connects, such as available(), has to come
 * before it.
 */
#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "platform/calendar/EdsContactsSource.h"

#include "platform/calendar/EdsSession.h"

#include <libebook/libebook.h>

#include <functional>
#include <map>
#include <optional>

namespace orv {
namespace {

// The name test: a field test per name field, the name as its value (encoded by EDS).
std::string nameQuery(const std::string& name) {
  // A contact matches when any one of these fields begins with the name: "Le" finds Ann Lee
  // through the family name, although her full name begins with "Ann".
  EBookQuery* tests[] = {
      e_book_query_field_test(E_CONTACT_FULL_NAME, E_BOOK_QUERY_BEGINS_WITH, name.c_str()),
      e_book_query_field_test(E_CONTACT_GIVEN_NAME, E_BOOK_QUERY_BEGINS_WITH, name.c_str()),
      e_book_query_field_test(E_CONTACT_FAMILY_NAME, E_BOOK_QUERY_BEGINS_WITH, name.c_str()),
      e_book_query_field_test(E_CONTACT_NICKNAME, E_BOOK_QUERY_BEGINS_WITH, name.c_str()),
  };
  // TRUE hands the tests over to the combined query, so releasing that one releases them all.
  EBookQuery* any = e_book_query_or(G_N_ELEMENTS(tests), tests, TRUE);
  gchar* text = e_book_query_to_string(any);
  e_book_query_unref(any);
  std::string query = text ? text : "";
  g_free(text);
  return query;
}

// The first value of each of the contact's attributes named `name`, in the contact's order.
std::vector<std::string> attributeValues(EContact* contact, const char* name) {
  std::vector<std::string> values;
  // The attribute list belongs to the vCard and is not freed, unlike each value fetched below,
  // which is a new string. Names are compared without regard to case, and empty values are
  // skipped.
  for (GList* a = e_vcard_get_attributes(E_VCARD(contact)); a; a = a->next) {
    auto* attribute = static_cast<EVCardAttribute*>(a->data);
    if (g_ascii_strcasecmp(e_vcard_attribute_get_name(attribute), name) != 0)
      continue;
    gchar* value = e_vcard_attribute_get_value(attribute);
    if (value && *value)
      values.emplace_back(value);
    g_free(value);
  }
  return values;
}

// The text stays the contact's own, so it is copied and not freed; a missing field becomes an
// empty string.
std::string fieldOf(EContact* contact, EContactField field) {
  const auto* text = static_cast<const char*>(e_contact_get_const(contact, field));
  return text ? text : "";
}

ContactDirectory::Contact directoryContactOf(EContact* contact) {
  ContactDirectory::Contact entry;
  entry.identifier = fieldOf(contact, E_CONTACT_UID);
  entry.givenName = fieldOf(contact, E_CONTACT_GIVEN_NAME);
  entry.familyName = fieldOf(contact, E_CONTACT_FAMILY_NAME);
  entry.emails = attributeValues(contact, EVC_EMAIL);
  entry.phones = attributeValues(contact, EVC_TEL);
  entry.organization = fieldOf(contact, E_CONTACT_ORG);
  // Stops at the first ADR attribute; without one, the address stays unset.
  for (GList* a = e_vcard_get_attributes(E_VCARD(contact)); a; a = a->next) {
    auto* attribute = static_cast<EVCardAttribute*>(a->data);
    if (g_ascii_strcasecmp(e_vcard_attribute_get_name(attribute), EVC_ADR) != 0)
      continue;
    // ADR: post office box; extended; street; locality; region; postal code; country.
    std::vector<std::string> parts;
    for (GList* v = e_vcard_attribute_get_values(attribute); v; v = v->next)
      parts.emplace_back(v->data ? static_cast<const char*>(v->data) : "");
    // Makes the fixed indexes below valid for an address with fewer parts. One that ends after the
    // region has five, so postal code and country come out empty. Parts 0 and 1, the post office
    // box and the extended address, are not carried over.
    parts.resize(7);
    entry.address =
        ContactDirectory::PostalAddress{parts[2], parts[3], parts[4], parts[5], parts[6]};
    break;
  }
  return entry;
}

ContactsSource::Candidate candidateOf(EContact* contact) {
  ContactsSource::Candidate candidate;
  // The space goes in only between two parts, so a contact with just a family name gives "Lee" and
  // not " Lee".
  for (auto field : {E_CONTACT_GIVEN_NAME, E_CONTACT_FAMILY_NAME}) {
    const auto* part = static_cast<const char*>(e_contact_get_const(contact, field));
    if (part && *part)
      candidate.name += (candidate.name.empty() ? "" : " ") + std::string(part);
  }
  // Unlike e_contact_get_const, this returns a list the caller owns, strings included, which is
  // why it is freed in full below.
  GList* emails = static_cast<GList*>(e_contact_get(contact, E_CONTACT_EMAIL));
  for (GList* e = emails; e; e = e->next)
    if (e->data && *static_cast<const char*>(e->data))
      candidate.emails.emplace_back(static_cast<const char*>(e->data));
  g_list_free_full(emails, g_free);
  return candidate;
}

} // namespace

// The state behind the source. Its methods do not lock; each caller holds the mutex for as long as
// it uses the books.
struct EdsContactsSource::Impl {
  std::chrono::milliseconds bound;
  std::mutex mutex;
  EdsSession session;
  std::map<std::string, EBookClient*> books; // by source UID

  ~Impl() {
    for (auto& [uid, book] : books)
      g_object_unref(book);
  }

  // Connects the enabled address books not connected yet; why none is, when none is. Holds
  // `mutex`.
  std::optional<std::string> connect(const EdsDeadline& deadline) {
    std::string why;
    ESourceRegistry* registry = session.registry(deadline, why);
    if (!registry)
      return why;
    GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    for (GList* s = sources; s; s = s->next) {
      auto* source = E_SOURCE(s->data);
      const std::string uid = e_source_get_uid(source);
      // Once the deadline has passed, the remaining books are skipped without an attempt; a later
      // call tries them again, since only connected ones are in the map.
      if (books.count(uid) || g_cancellable_is_cancelled(deadline.cancellable()))
        continue;
      GError* error = nullptr;
      EClient* book =
          e_book_client_connect_sync(source, noWaitForOnline, deadline.cancellable(), &error);
      if (book)
        books[uid] = E_BOOK_CLIENT(book);
      else
        why = edsErrorText(error, "the address book did not connect");
    }
    g_list_free_full(sources, g_object_unref);
    // One connected book is enough, even one from an earlier call; what went wrong with the others
    // is then not reported.
    if (!books.empty())
      return std::nullopt;
    return why.empty() ? "there is no address book" : why;
  }

  // Runs the query on every connected address book, handing each contact to `each`; the last
  // failure's text, if any. The books share `shared` as their deadline, or without it each gets
  // one of its own. Holds `mutex`.
  std::optional<std::string> query(const std::string& sexp,
                                   const std::function<void(EContact*)>& each,
                                   const EdsDeadline* shared) {
    std::optional<std::string> failure;
    // Advances by hand, because erasing a failed book invalidates its iterator and erase() returns
    // the next one.
    for (auto it = books.begin(); it != books.end();) {
      // Lives for one turn of the loop, so each book's time starts when its own query does.
      std::optional<EdsDeadline> own;
      if (!shared)
        own.emplace(bound);
      const EdsDeadline& deadline = shared ? *shared : *own;
      GSList* contacts = nullptr;
      GError* error = nullptr;
      if (!e_book_client_get_contacts_sync(it->second, sexp.c_str(), &contacts,
                                           deadline.cancellable(), &error)) {
        // Overwrites an earlier book's failure. Contacts already handed out stay with the caller,
        // who decides whether they still count.
        failure = edsErrorText(error, "the address book did not answer");
        // A factory that went away is connected afresh next time.
        g_object_unref(it->second);
        it = books.erase(it);
        continue;
      }
      for (GSList* c = contacts; c; c = c->next)
        each(E_CONTACT(c->data));
      // The contacts are released here, so the callback must copy what it wants to keep.
      g_slist_free_full(contacts, g_object_unref);
      ++it;
    }
    return failure;
  }
};

EdsContactsSource::EdsContactsSource(std::chrono::milliseconds bound)
    : impl_(std::make_unique<Impl>()) {
  impl_->bound = bound;
}

EdsContactsSource::~EdsContactsSource() = default;

std::optional<std::string>
EdsContactsSource::unreachableReason(std::optional<std::chrono::milliseconds> bound) {
  std::lock_guard lock(impl_->mutex);
  EdsDeadline deadline(bound.value_or(impl_->bound));
  return impl_->connect(deadline);
}

bool EdsContactsSource::available() {
  return !unreachableReason();
}

// Needs only the registry to answer, whereas available() also needs at least one book to connect.
bool EdsContactsSource::readable() {
  std::lock_guard lock(impl_->mutex);
  EdsDeadline deadline(impl_->bound);
  std::string why;
  return impl_->session.registry(deadline, why) != nullptr;
}

ContactDirectory::Listing EdsContactsSource::list(const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  Listing listing;
  {
    // This deadline covers connecting only and ends with the block. The queries then get one per
    // book: with a bound of 1 s and three books, the call may take about 4 s in all.
    EdsDeadline deadline(impl_->bound);
    std::string why;
    if (!impl_->session.registry(deadline, why))
      return listing;
    listing.reachable = true;
    impl_->connect(deadline);
  }
  // A search for the empty string in any field matches every contact; the text is used only when
  // no name was given.
  EBookQuery* everyone = e_book_query_any_field_contains("");
  gchar* everyoneText = e_book_query_to_string(everyone);
  e_book_query_unref(everyone);
  const std::string query = name.empty() ? std::string(everyoneText) : nameQuery(name);
  g_free(everyoneText);
  listing.failure = impl_->query(
      query, [&](EContact* contact) { listing.contacts.push_back(directoryContactOf(contact)); },
      nullptr);
  return listing;
}

ContactsSource::Found EdsContactsSource::search(const std::string& name) {
  std::lock_guard lock(impl_->mutex);
  // One deadline shared by all the books, so the wait does not grow with their number, as it can
  // in list().
  EdsDeadline deadline(impl_->bound);
  Found found;
  found.failure = impl_->query(
      nameQuery(name), [&](EContact* contact) { found.candidates.push_back(candidateOf(contact)); },
      &deadline);
  // One failing book discards the matches of the others as well, so a partial result is never
  // taken for a complete one.
  if (found.failure)
    found.candidates.clear(); // a failed search counts as no candidates
  return found;
}

} // namespace orv
