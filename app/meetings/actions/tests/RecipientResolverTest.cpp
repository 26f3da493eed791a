// The recipient of an action: written addresses, a scripted address book, the per-name cache and
// the To: line texts.
#include "app/meetings/actions/RecipientResolver.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

using Candidates = std::vector<ContactsSource::Candidate>;
using ProblemKind = RecipientResolver::Problem::Kind;

// Answers from `book` by exact, case-sensitive key, so a search for "SAM" would miss an entry
// stored under "Sam". The cache test below relies on that.
class ScriptedContacts : public ContactsSource {
public:
  bool available() override { return open; }
  // The name is recorded before the failure check, so a failed search still counts as a search. A
  // failure returns its text with no candidates, while an unknown name returns no candidates and
  // no failure.
  Found search(const std::string& name) override {
    searched.push_back(name);
    if (failure)
      return {{}, failure};
    auto it = book.find(name);
    return {it == book.end() ? Candidates{} : it->second, std::nullopt};
  }

  bool open = true;
  std::optional<std::string> failure;
  std::map<std::string, Candidates> book;
  std::vector<std::string> searched;
};

// The default title holds no address, so a row that passes only `who` has to go through the
// address book.
MeetingAction naming(std::string who, std::string detail = "", std::string title = "Email") {
  MeetingAction a{std::move(title), MeetingAction::App::gmail};
  a.who = std::move(who);
  a.detail = std::move(detail);
  return a;
}

} // namespace

TEST(RecipientResolver, ResolvesAndSummarisesEachCase) {
  // A middle dot (U+00B7) in UTF-8 with a space on each side; the space after \xB7 also ends the
  // hex escape.
  const std::string dot = " \xC2\xB7 ";
  struct Row {
    const char* name;
    MeetingAction action;
    std::optional<std::string> email;
    std::string displayName;
    std::optional<RecipientResolver::Problem> problem;
    std::string summary;
    // Whether the address book must be asked: false when an address is already written in the
    // action or the name is blank.
    bool searches;
  } rows[] = {
      {"address in the detail", naming("Sam", "write to sam@example.com today"), "sam@example.com",
       "Sam", std::nullopt, "Sam" + dot + "sam@example.com", false},
      {"address only in the title", naming("", "", "Mail Ann.Lee+x@Mail.Example.org"),
       "Ann.Lee+x@Mail.Example.org", "Ann.Lee+x@Mail.Example.org", std::nullopt,
       "Ann.Lee+x@Mail.Example.org", false},
      {"nobody named", naming(" \n "), std::nullopt, "",
       RecipientResolver::Problem{ProblemKind::noName},
       "No recipient. You will need to fill in the To: field.", false},
      {"two Sams", naming(" Sam "), std::nullopt, "Sam",
       RecipientResolver::Problem{ProblemKind::ambiguous, 2},
       "Sam" + dot + "2 people match, To: left empty", true},
      {"three addresses", naming("Jo"), "jo@work.example", "Jo Park", std::nullopt,
       "Jo Park" + dot + "jo@work.example", true},
      {"the one with an address wins", naming("Kim"), "kim@b.example", "Kim B", std::nullopt,
       "Kim B" + dot + "kim@b.example", true},
      {"nameless contact", naming("Lou"), "lou@example.com", "Lou", std::nullopt,
       "Lou" + dot + "lou@example.com", true},
      {"no addresses", naming("Max"), std::nullopt, "Max",
       RecipientResolver::Problem{ProblemKind::noAddress},
       "Max" + dot + "no email address on file, To: left empty", true},
      {"nobody of that name", naming("Zed"), std::nullopt, "Zed",
       RecipientResolver::Problem{ProblemKind::notFound},
       "Zed" + dot + "not in your Contacts, To: left empty", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh book and cache for each row, so no earlier row can answer from the cache or leave
    // entries in `searched`.
    ScriptedContacts contacts;
    // Three people match but only two have an address, so the expected count is 2. The row asks
    // for " Sam " with spaces, which finds this key only if the name is trimmed first.
    contacts.book["Sam"] = {
        {"Sam Ode", {"s1@example.com"}}, {"Sam Ray", {"s2@example.com"}}, {"Sam None", {}}};
    // Several addresses for one person are not ambiguous: the first one is taken.
    contacts.book["Jo"] = {{"Jo Park", {"jo@work.example", "jo@home.example", "j@x.example"}}};
    contacts.book["Kim"] = {{"Kim A", {}}, {"Kim B", {"kim@b.example"}}};
    // With no name on the contact, the display name falls back to the one in the action.
    contacts.book["Lou"] = {{"", {"lou@example.com"}}};
    contacts.book["Max"] = {{"Max Moe", {}}};
    RecipientResolver::Cache cache;
    const auto r = RecipientResolver::resolve(row.action, contacts, cache);
    EXPECT_EQ(r.email, row.email);
    EXPECT_EQ(r.displayName, row.displayName);
    EXPECT_EQ(r.problem, row.problem);
    EXPECT_EQ(RecipientResolver::summary(r), row.summary);
    EXPECT_EQ(!contacts.searched.empty(), row.searches);
  }
}

TEST(RecipientResolver, UnavailableBooksAreNotCachedAndSearchesAreCachedByLowerCasedName) {
  ScriptedContacts contacts;
  contacts.book["Sam"] = {{"Sam Ode", {"sam@example.com"}}};
  RecipientResolver::Cache cache;
  contacts.open = false;
  auto r = RecipientResolver::resolve(naming("Sam"), contacts, cache);
  EXPECT_EQ(r.problem, RecipientResolver::Problem{ProblemKind::noAccess});
  EXPECT_EQ(RecipientResolver::summary(r),
            "Sam \xC2\xB7 turn on Contacts access to look up the address");
  // An entry stored here would keep answering noAccess after access is turned on.
  EXPECT_TRUE(cache.empty());

  contacts.open = true;
  r = RecipientResolver::resolve(naming("Sam"), contacts, cache);
  EXPECT_EQ(r.email, "sam@example.com");
  // With the book emptied, a second search would give notFound, so an equal result can only come
  // from the cache.
  contacts.book.clear();
  EXPECT_EQ(RecipientResolver::resolve(naming("SAM"), contacts, cache), r);
  // One search in total: the closed book was never asked, "SAM" hit the cache, and the source
  // received the name as written, not lower-cased.
  EXPECT_EQ(contacts.searched, std::vector<std::string>{"Sam"});
}

TEST(RecipientResolver, AFailedSearchCountsAsNotFoundAndIsCached) {
  ScriptedContacts contacts;
  contacts.failure = "address book went away";
  RecipientResolver::Cache cache;
  auto r = RecipientResolver::resolve(naming("Ann"), contacts, cache);
  EXPECT_EQ(r.problem, RecipientResolver::Problem{ProblemKind::notFound});
  // From here a new search would find Ann, so getting the old notFound again shows that the failed
  // search was cached.
  contacts.failure.reset();
  contacts.book["Ann"] = {{"Ann", {"ann@example.com"}}};
  EXPECT_EQ(RecipientResolver::resolve(naming("ann"), contacts, cache), r);
}

TEST(RecipientResolver, WithoutAContactsSourceTheBooksAreUnavailable) {
  // The one-argument resolve below is given no source or cache of its own, so it depends on what
  // is set here; null must give noAccess, not notFound.
  RecipientResolver::setContactsSource(nullptr);
  const auto r = RecipientResolver::resolve(naming("Nobody In Particular"));
  EXPECT_EQ(r.problem, RecipientResolver::Problem{ProblemKind::noAccess});
}
