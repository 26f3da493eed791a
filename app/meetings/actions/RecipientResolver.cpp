#include "app/meetings/actions/RecipientResolver.h"

#include "base/IcuRegex.h"
#include "base/Log.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"

namespace orv {
namespace {

const IcuRegex& addressPattern() {
  static const IcuRegex regex =
      IcuRegex::compile("[A-Z0-9._%+\\-]+@[A-Z0-9.\\-]+\\.[A-Z]{2,}", IcuRegex::caseInsensitive);
  return regex;
}

class UnavailableContacts : public ContactsSource {
public:
  bool available() override { return false; }
  Found search(const std::string&) override { return {}; }
};

std::shared_ptr<ContactsSource>& processContacts() {
  static std::shared_ptr<ContactsSource> source = std::make_shared<UnavailableContacts>();
  return source;
}

const char* const dot = " \xC2\xB7 "; // space, middle dot, space

} // namespace

void RecipientResolver::setContactsSource(std::shared_ptr<ContactsSource> source) {
  processContacts() = source ? std::move(source) : std::make_shared<UnavailableContacts>();
}

RecipientResolver::Resolution RecipientResolver::resolve(const MeetingAction& action) {
  static Cache cache;
  return resolve(action, *processContacts(), cache);
}

RecipientResolver::Resolution RecipientResolver::resolve(const MeetingAction& action,
                                                         ContactsSource& contacts, Cache& cache) {
  for (const std::string* text : {&action.who, &action.detail, &action.quote, &action.title})
    if (const auto match = addressPattern().firstMatch(*text)) {
      std::string address(match->matched(*text));
      return {address, action.who.empty() ? address : action.who, std::nullopt};
    }
  const std::string spoken = UnicodeText::trimmedWhitespaceAndNewlines(action.who);
  if (spoken.empty())
    return {std::nullopt, "", Problem{Problem::Kind::noName}};
  const std::string key = TextFolding::lowercased(spoken);
  if (auto hit = cache.find(key); hit != cache.end())
    return hit->second;
  if (!contacts.available())
    return {std::nullopt, spoken, Problem{Problem::Kind::noAccess}};
  auto found = contacts.search(spoken);
  if (found.failure) {
    Log::line("RecipientResolver", "Contacts lookup failed: " + *found.failure);
    found.candidates.clear();
  }
  return cache[key] = pick(found.candidates, spoken);
}

RecipientResolver::Resolution
RecipientResolver::pick(const std::vector<ContactsSource::Candidate>& found,
                        const std::string& spoken) {
  std::vector<const ContactsSource::Candidate*> reachable;
  for (const auto& c : found)
    if (!c.emails.empty())
      reachable.push_back(&c);
  if (reachable.empty())
    return {std::nullopt, spoken,
            Problem{found.empty() ? Problem::Kind::notFound : Problem::Kind::noAddress}};
  if (reachable.size() > 1)
    return {std::nullopt, spoken,
            Problem{Problem::Kind::ambiguous, static_cast<int>(reachable.size())}};
  const auto& only = *reachable.front();
  return {only.emails.front(), only.name.empty() ? spoken : only.name, std::nullopt};
}

std::string RecipientResolver::summary(const Resolution& r) {
  if (r.email)
    return !r.displayName.empty() && r.displayName != *r.email ? r.displayName + dot + *r.email
                                                               : *r.email;
  if (!r.problem)
    return r.displayName;
  switch (r.problem->kind) {
  case Problem::Kind::ambiguous:
    return r.displayName + dot + std::to_string(r.problem->count) + " people match, To: left empty";
  case Problem::Kind::noName:
    return "No recipient. You will need to fill in the To: field.";
  case Problem::Kind::noAccess:
    return r.displayName + dot + "turn on Contacts access to look up the address";
  case Problem::Kind::notFound:
    return r.displayName + dot + "not in your Contacts, To: left empty";
  case Problem::Kind::noAddress:
    return r.displayName + dot + "no email address on file, To: left empty";
  }
  return r.displayName;
}

} // namespace orv
