/*
 * Exercises the account service directly, without HTTP, over an SQLite file in a temporary folder
 * and a clock the tests set by hand. Verification codes reach the log here, so the fixture
 * captures log lines and lastCode() picks the newest code out of them; that is how a test gets
 * from signup() to verifyEmail(). Outcomes are variants of a result or an AccountError, and
 * std::get throws if the other one is held. Two tests open a second connection to the same
 * database file, one to read rows and one to make a write fail. A plain test at the end checks the
 * wording of some refusals.
 */
#include "server/AccountService.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "server/SqliteBackendStore.h"
#include "server/SqliteDatabase.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <mutex>

namespace orv {
namespace {

class AccountServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The sink captures this, so it must be replaced before the fixture is destroyed; TearDown()
    // does that. A sink left in place would push later lines into a dead vector.
    Log::setSink([this](const std::string& line) {
      // lastCode() takes the same mutex, so a line logged from another thread cannot change the
      // vector during its search.
      std::lock_guard lock(logMutex);
      log.push_back(line);
    });
  }
  void TearDown() override { Log::setSink({}); }

  // The code of the last "[Verification]" line.
  std::string lastCode() {
    std::lock_guard lock(logMutex);
    // Searches from the newest line back, so after a resend the new code is found and not the one
    // from sign-up.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      // The search for ": " starts at "code for", which skips an earlier colon in the line.
      // Without "code for" the inner find gives npos, the outer one then gives npos too, and the
      // line is passed over.
      auto colon = it->find(": ", it->find("code for"));
      if (it->rfind("[Verification]", 0) == 0 && colon != std::string::npos)
        return it->substr(colon + 2, 6);
    }
    // An empty string means that no code has been logged, which the failed sign-up test relies on.
    return {};
  }

  // For sign-ups that must succeed: a refusal makes std::get throw std::bad_variant_access, which
  // fails the test at once.
  AccountService::Session signup(const std::string& email = "ann@example.com") {
    auto outcome = accounts.signup(email, "Passw0rd", std::string("Ann"), true);
    return std::get<AccountService::Session>(outcome);
  }

  // Declaration order matters: the store opens a file inside the folder, and the service is built
  // from the store, clock and policy. Destruction runs in reverse, so the service goes before the
  // things it was given.
  test::TempFolder folder;
  SqliteBackendStore store{folder / "db.sqlite3"};
  ManualClock clock;
  AccountPolicy policy;
  AccountService accounts{store, clock, PasswordHasher(PasswordHasher::minimumCost()), policy};
  std::mutex logMutex;
  std::vector<std::string> log;
};

TEST_F(AccountServiceTest, EmailsAreTrimmedAndLowerCased) {
  EXPECT_EQ(AccountService::normaliseEmail("  Ann@Example.COM\n"), "ann@example.com");
  // Sign-up and log-in must both normalise the address themselves; the three spellings here have
  // to meet at one stored row.
  signup(" ANN@example.com ");
  EXPECT_TRUE(store.userByEmail("ann@example.com"));
  EXPECT_TRUE(std::holds_alternative<AccountService::Session>(
      accounts.login("Ann@Example.com ", "Passw0rd")));
}

TEST_F(AccountServiceTest, SignupRefusals) {
  // The password rows each miss one requirement: "Passw0r" has seven characters, "password1" no
  // capital, "PASSWORD1" no small letter and "Password" no digit. The last row is valid except for
  // the terms.
  struct Case {
    std::string email, password;
    bool terms;
    AccountError error;
  } cases[] = {
      {"not-an-email", "Passw0rd", true, AccountError::invalidEmail},
      {"a@b", "Passw0rd", true, AccountError::invalidEmail},
      {"a b@example.com", "Passw0rd", true, AccountError::invalidEmail},
      // Nothing that could end an SMTP path or a header, or add a recipient.
      {"x>,<victim@evil.org", "Passw0rd", true, AccountError::invalidEmail},
      {"<ann@example.com>", "Passw0rd", true, AccountError::invalidEmail},
      {"\"ann\"@example.com", "Passw0rd", true, AccountError::invalidEmail},
      {"ann,bob@example.com", "Passw0rd", true, AccountError::invalidEmail},
      {"ann;bob@example.com", "Passw0rd", true, AccountError::invalidEmail},
      {"ann(x)@example.com", "Passw0rd", true, AccountError::invalidEmail},
      {"ann@[127.0.0.1].org", "Passw0rd", true, AccountError::invalidEmail},
      {"ann\\x@example.com", "Passw0rd", true, AccountError::invalidEmail},
      {"ann\t@example.com", "Passw0rd", true, AccountError::invalidEmail},
      {"ann@example.com\r\nBcc:x@y.org", "Passw0rd", true, AccountError::invalidEmail},
      // No SMTPUTF8: an address beyond ASCII is refused with its own text.
      {"anné@example.com", "Passw0rd", true, AccountError::nonAsciiEmail},
      {"ann@exämple.com", "Passw0rd", true, AccountError::nonAsciiEmail},
      {"ann@example.com", "Passw0r", true, AccountError::weakPassword},
      {"ann@example.com", "password1", true, AccountError::weakPassword},
      {"ann@example.com", "PASSWORD1", true, AccountError::weakPassword},
      {"ann@example.com", "Password", true, AccountError::weakPassword},
      {"ann@example.com", "Passw0rd", false, AccountError::termsNotAccepted},
  };
  for (const auto& c : cases) {
    auto outcome = accounts.signup(c.email, c.password, std::nullopt, c.terms);
    // ASSERT stops here if a sign-up was accepted, since the std::get below would throw without
    // naming the case.
    ASSERT_TRUE(std::holds_alternative<AccountError>(outcome)) << c.email << " " << c.password;
    EXPECT_EQ(std::get<AccountError>(outcome), c.error) << c.email << " " << c.password;
  }
  // The counterpart of the table: plus signs, dots, apostrophes, underscores and hyphens are
  // ordinary in addresses and must stay accepted when the checks are tightened.
  for (const char* plain : {"ann.lee+notes@mail.example.org", "o'brien@example.ie", "a_b-c@x.io"})
    EXPECT_TRUE(AccountService::isValidEmail(plain)) << plain;
  EXPECT_NE(accountErrorText(AccountError::nonAsciiEmail).find("no accents"), std::string::npos);
  // The only capital in this password is "Ü", so it passes only if a non-ASCII letter can meet the
  // upper-case requirement.
  EXPECT_TRUE(AccountService::isStrongPassword("Ünïcode9a")); // non-ASCII letters count
  // The address is still free at this point because every row above was refused; the second
  // sign-up is the first to collide.
  signup();
  auto again = accounts.signup("ann@example.com", "Passw0rd", std::nullopt, true);
  EXPECT_EQ(std::get<AccountError>(again), AccountError::emailTaken);
}

TEST_F(AccountServiceTest, TokensAreStoredOnlyAsHashesAndLogoutRevokesThem) {
  auto session = signup();
  EXPECT_GE(session.token.size(), 40u);
  SqliteDatabase db(folder / "db.sqlite3");
  auto rows = db.prepare("SELECT token_hash FROM sessions");
  while (rows.step())
    EXPECT_NE(rows.text(0), session.token);

  // authenticate() takes the whole value of the Authorization header, scheme included, not the
  // bare token.
  auto caller = accounts.authenticate("Bearer " + session.token);
  ASSERT_TRUE(caller);
  EXPECT_EQ(caller->user.email, "ann@example.com");
  EXPECT_FALSE(accounts.authenticate(session.token)); // no scheme
  EXPECT_FALSE(accounts.authenticate("Bearer "));     // no token
  EXPECT_FALSE(accounts.authenticate("Bearer " + session.token + "x"));
  accounts.logout(*caller);
  EXPECT_FALSE(accounts.authenticate("Bearer " + session.token));
}

TEST_F(AccountServiceTest, WrongPasswordAndUnknownEmailGetTheSameRefusal) {
  signup();
  // Both cases must give the same error, so that the answer does not tell whether an address has
  // an account.
  EXPECT_EQ(std::get<AccountError>(accounts.login("ann@example.com", "Wrong0ne")),
            AccountError::invalidCredentials);
  EXPECT_EQ(std::get<AccountError>(accounts.login("bob@example.com", "Passw0rd")),
            AccountError::invalidCredentials);
}

TEST_F(AccountServiceTest, VerificationIsRequiredOnlyOnceTheDeadlinePassesUnverified) {
  auto user = signup().user;
  EXPECT_FALSE(accounts.verificationRequired(user));
  // Steps to one second before the deadline, then onto it. Verification is required at exactly
  // sign-up time plus the window, so the deadline itself already counts as passed.
  clock.setWallNow(clock.wallNow() + policy.verificationWindow - std::chrono::seconds(1));
  EXPECT_FALSE(accounts.verificationRequired(user));
  clock.setWallNow(clock.wallNow() + std::chrono::seconds(1));
  EXPECT_TRUE(accounts.verificationRequired(user));

  // The code logged at sign-up has expired by now; a new one verifies the account.
  EXPECT_EQ(std::get<AccountError>(accounts.verifyEmail(user, lastCode())),
            AccountError::codeExpired);
  accounts.resendVerification(user);
  // The space and newline around the code check that verifyEmail() ignores white space, as from a
  // pasted code.
  auto verified = accounts.verifyEmail(user, " " + lastCode() + "\n");
  ASSERT_TRUE(std::holds_alternative<StoredUser>(verified));
  // verificationRequired() judges the record it is handed, so this passes the one verifyEmail()
  // returned; `user` is still the copy from sign-up. The next line checks that the change also
  // reached the database.
  EXPECT_FALSE(accounts.verificationRequired(std::get<StoredUser>(verified)));
  EXPECT_TRUE(store.userById(user.id)->emailVerified);
}

TEST_F(AccountServiceTest, WrongCodesAreLimitedAndAResendStartsAfresh) {
  auto user = signup().user;
  std::string code = lastCode();
  // The wrong code must differ from the real one, so the rare real code "000000" switches the
  // guess to "111111".
  std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < policy.maxCodeAttempts; ++i)
    EXPECT_EQ(std::get<AccountError>(accounts.verifyEmail(user, wrong)), AccountError::invalidCode);
  // The limit counts wrong tries and then blocks the right code too: after maxCodeAttempts
  // refusals even `code` gets tooManyAttempts, until a resend.
  EXPECT_EQ(std::get<AccountError>(accounts.verifyEmail(user, code)),
            AccountError::tooManyAttempts);
  accounts.resendVerification(user);
  EXPECT_NE(lastCode(), "");
  EXPECT_TRUE(std::holds_alternative<StoredUser>(accounts.verifyEmail(user, lastCode())));
}

TEST_F(AccountServiceTest, AFailedSignUpLeavesNothingBehindAndARetryGetsItsCode) {
  // The session's row cannot be written, as on a full disk.
  SqliteDatabase db(folder / "db.sqlite3");
  // The trigger aborts every insert into sessions, so sign-up fails at its session row. A storage
  // failure surfaces as an exception, not as an AccountError.
  db.exec("CREATE TRIGGER refuse_sessions BEFORE INSERT ON sessions BEGIN "
          "SELECT RAISE(ABORT, 'database or disk is full'); END");
  EXPECT_THROW(accounts.signup("ann@example.com", "Passw0rd", std::nullopt, true), std::exception);
  // The user row must be undone along with the session, or the retry below would be refused with
  // emailTaken.
  EXPECT_FALSE(store.userByEmail("ann@example.com"));
  EXPECT_EQ(lastCode(), ""); // no code was given out for an account that is not there
  db.exec("DROP TRIGGER refuse_sessions");

  auto retry = accounts.signup("ann@example.com", "Passw0rd", std::nullopt, true);
  ASSERT_TRUE(std::holds_alternative<AccountService::Session>(retry));
  auto& session = std::get<AccountService::Session>(retry);
  EXPECT_TRUE(accounts.authenticate("Bearer " + session.token));
  EXPECT_TRUE(std::holds_alternative<StoredUser>(accounts.verifyEmail(session.user, lastCode())));
}

TEST_F(AccountServiceTest, DeletingTheAccountEndsEverySession) {
  auto first = signup();
  // Logging in adds a session beside the first one, so there are two tokens for the deletion to
  // end.
  auto second = std::get<AccountService::Session>(accounts.login("ann@example.com", "Passw0rd"));
  accounts.deleteAccount(*accounts.authenticate("Bearer " + first.token));
  EXPECT_FALSE(accounts.authenticate("Bearer " + first.token));
  EXPECT_FALSE(accounts.authenticate("Bearer " + second.token));
  EXPECT_TRUE(std::holds_alternative<AccountError>(accounts.login("ann@example.com", "Passw0rd")));
}

} // namespace
TEST_F(AccountServiceTest, ProviderSignInCreatesOrSignsInTheVerifiedAddress) {
  auto created = accounts.signInWithVerifiedEmail(" Ann@Gmail.com", std::string("  Ann Lee "));
  ASSERT_TRUE(std::holds_alternative<AccountService::ProviderSession>(created));
  auto& first = std::get<AccountService::ProviderSession>(created);
  EXPECT_TRUE(first.created);
  EXPECT_EQ(first.session.user.email, "ann@gmail.com");
  EXPECT_EQ(first.session.user.name, "Ann Lee");
  EXPECT_TRUE(first.session.user.emailVerified);
  // A verified account has nothing left to be late for, so no deadline is set.
  EXPECT_FALSE(first.session.user.emailVerificationDeadline);
  // Nobody can log in with a password to an account a provider made.
  for (const char* password : {"", "Passw0rd"})
    EXPECT_TRUE(std::holds_alternative<AccountError>(accounts.login("ann@gmail.com", password)));

  // An address that signed up by e-mail counts as verified once the provider vouches for it.
  signup("bob@example.com");
  // Bob already has an account from sign-up, so this signs in to it: created is false, and the
  // name "Ann" that signup() gave stays.
  auto bob = std::get<AccountService::ProviderSession>(
      accounts.signInWithVerifiedEmail("BOB@example.com", std::nullopt));
  EXPECT_FALSE(bob.created);
  EXPECT_TRUE(bob.session.user.emailVerified);
  EXPECT_TRUE(store.userByEmail("bob@example.com")->emailVerified);
  EXPECT_EQ(store.userByEmail("bob@example.com")->name, "Ann"); // the provider's name is not kept
  // The code issued at sign-up is dropped once the address is verified another way.
  EXPECT_FALSE(store.verificationCode(bob.session.user.id));

  EXPECT_EQ(std::get<AccountError>(accounts.signInWithVerifiedEmail("not-an-address", "X")),
            AccountError::invalidEmail);
}

} // namespace orv

namespace orv {
namespace {

// The code card shows a refusal of a code or a resend on one line beside its two buttons, where
// about forty characters fit; the mail limit says the wait the server keeps.
TEST(AccountErrorText, TheCodeCardsRefusalsAreOneShortLine) {
  for (AccountError error :
       {AccountError::invalidCode, AccountError::codeExpired, AccountError::tooManyAttempts,
        AccountError::tooManyMails, AccountError::tooManyFromClient, AccountError::tooManyAccounts,
        AccountError::mailBusy}) {
    const std::string text = accountErrorText(error);
    SCOPED_TRACE(text);
    // size() counts bytes and includes the closing full stop.
    EXPECT_LE(text.size(), 41u);
    EXPECT_EQ(text.back(), '.');
  }
  // This text spells out the mail limits, a minute and five an hour, so a change to the limits
  // needs a change to the text and to these checks.
  const std::string wait = accountErrorText(AccountError::tooManyMails);
  EXPECT_NE(wait.find("a minute"), std::string::npos);
  EXPECT_NE(wait.find("five an hour"), std::string::npos);
}

} // namespace
} // namespace orv
