/*
 * Signs accounts up and in, recognises callers by their session token, confirms addresses with
 * codes and resets passwords. Sign-up and both ways of signing in hand out a random token, and
 * authenticate later finds its session by the token's hash. Mail counted through reserveMail goes
 * on to queueMail, which takes the count back if the queue refuses, so both need the same
 * recipient keys and client. Until sendMailWith is called, codes go to the log, no mail is counted
 * and forgotPassword only explains why it cannot help.
 */
#include "server/AccountService.h"

#include "base/Log.h"
#include "server/AccountMail.h"
#include "server/IsoTime.h"
#include "server/MailAddress.h"
#include "server/SmtpMailer.h"
#include "server/Sodium.h"

#include <algorithm>
#include <cctype>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv {
namespace {

// For a string of nothing but spaces, b ends up at the end and e at the beginning; the comparison
// turns that reversed range into an empty string. The unsigned char parameter matters because
// std::isspace is undefined for negative values, which bytes above 127 can be as plain char.
std::string trimmed(const std::string& s) {
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(s.begin(), s.end(), isSpace);
  auto e = std::find_if_not(s.rbegin(), s.rend(), isSpace).base();
  return b < e ? std::string(b, e) : std::string();
}

// The user id is part of the hashed text, so the same code gives different hashes for two
// accounts: "7:004213" and "8:004213". Issuing and checking a code must both go through here, or
// no code would match.
std::string codeHash(int64_t userId, const std::string& code) {
  return Sodium::sha256Hex(std::to_string(userId) + ":" + code);
}

} // namespace

AccountService::AccountService(BackendStore& store, const Clock& clock, PasswordHasher hasher,
                               AccountPolicy policy)
    : store_(store), clock_(clock), hasher_(hasher), policy_(policy), mailLimit_(clock),
      clientMailLimit_(clock, {{std::chrono::minutes(1), policy.mailsPerClientMinute},
                               {std::chrono::hours(1), policy.mailsPerClientHour}}),
      clientAccountLimit_(clock, {{std::chrono::hours(1), policy.accountsPerClientHour}}) {
  // Made by the same hasher as real passwords, so that checking against it takes comparable work.
  // The random input is kept nowhere.
  decoyHash_ = hasher_.hash(Sodium::randomToken(16));
}

std::string AccountService::normaliseEmail(const std::string& email) {
  std::string out = trimmed(email);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool AccountService::isValidEmail(const std::string& e) {
  return MailAddress::isPlain(e);
}

// Counts code points, not bytes: "Pässw0rd" is 9 bytes in UTF-8 but 8 characters, and passes.
// Letters and digits of other scripts count too, as ICU classifies them.
bool AccountService::isStrongPassword(const std::string& password) {
  int32_t i = 0, length = static_cast<int32_t>(password.size());
  int count = 0;
  bool upper = false, lower = false, digit = false;
  while (i < length) {
    UChar32 c;
    // U8_NEXT moves i past the whole sequence and sets c negative when the bytes are malformed.
    U8_NEXT(reinterpret_cast<const uint8_t*>(password.data()), i, length, c);
    if (c < 0)
      return false; // not UTF-8
    ++count;
    upper = upper || u_isUUppercase(c);
    lower = lower || u_isULowercase(c);
    digit = digit || u_isdigit(c);
  }
  return count >= 8 && upper && lower && digit;
}

std::variant<AccountService::Session, AccountError>
AccountService::signup(const std::string& email, const std::string& password,
                       const std::optional<std::string>& name, bool acceptedTerms,
                       const std::string& client) {
  std::string normalised = normaliseEmail(email);
  // Tested before the general check so that such an address gets the message that says what is
  // wrong with it.
  if (MailAddress::hasNonAscii(normalised))
    return AccountError::nonAsciiEmail;
  if (!isValidEmail(normalised))
    return AccountError::invalidEmail;
  if (!isStrongPassword(password))
    return AccountError::weakPassword;
  if (!acceptedTerms)
    return AccountError::termsNotAccepted;
  // An early answer that saves the counting and hashing below. Two sign-ups for one address can
  // both get past it; createAccount then decides.
  if (store_.userByEmail(normalised))
    return AccountError::emailTaken;
  // Counted before the password is hashed: a flood of sign-ups costs no processor time.
  if (!client.empty() && !clientAccountLimit_.admit({"client:" + client}))
    return AccountError::tooManyAccounts;
  // No account is made whose code could not be queued: the client hears that the server is
  // busy and can try again.
  const std::vector<std::string> addressKey{"address:" + normalised};
  // Only the address can be counted here, as the account has no id yet; its own key is counted
  // once it exists.
  if (mailer_)
    if (auto refused = reserveMail(addressKey, client)) {
      // The account share was taken just above. A sign-up refused for its mail makes no account,
      // so it gives that share back.
      if (!client.empty())
        clientAccountLimit_.withdraw({"client:" + client});
      return *refused;
    }
  WallTime now = clock_.wallNow();
  StoredUser user;
  user.email = normalised;
  user.passwordHash = hasher_.hash(password);
  if (name)
    user.name = trimmed(*name);
  user.createdAt = IsoTime::format(now);
  user.emailVerificationDeadline = IsoTime::format(
      now + std::chrono::duration_cast<WallTime::duration>(policy_.verificationWindow));
  // The account, its code and its session are written together: a failure leaves nothing
  // behind, so a retry starts afresh instead of finding the address taken.
  std::optional<IssuedCode> issued;
  std::string token = Sodium::randomToken(32);
  // The code's hash contains the account id, which is known only inside the store's call; hence
  // the callback. It also keeps the plain code in issued, because the stored part holds just the
  // hash.
  auto created = store_.createAccount(
      user,
      [&](int64_t id) {
        issued = newVerificationCode(id);
        return issued->stored;
      },
      Sodium::sha256Hex(token), IsoTime::format(now));
  // The address was taken after the check above, so the mail reserved for it will not be sent.
  if (!created) {
    if (mailer_)
      withdrawMail(addressKey, client);
    return AccountError::emailTaken;
  }
  Log::line("Auth", "account " + std::to_string(created->id) + " created");
  if (mailer_)
    mailLimit_.admit({"account:" + std::to_string(created->id)}); // new: never refused
  // By now both the address and the account key are counted, matching the keys
  // deliverVerificationCode gives back if the queue refuses.
  deliverVerificationCode(*created, *issued, client);
  return Session{*created, token};
}

std::variant<AccountService::Session, AccountError>
AccountService::login(const std::string& email, const std::string& password) {
  auto user = store_.userByEmail(normaliseEmail(email));
  if (!user) {
    // The result is ignored: the call is there for the time it takes, so that an unknown address
    // does not answer faster than a wrong password. Both cases return the same error.
    hasher_.verify(decoyHash_, password);
    return AccountError::invalidCredentials;
  }
  if (!hasher_.verify(user->passwordHash, password))
    return AccountError::invalidCredentials;
  return openSession(*user);
}

// Nothing here proves that the address belongs to the caller: call it only with one the identity
// provider has confirmed.
std::variant<AccountService::ProviderSession, AccountError>
AccountService::signInWithVerifiedEmail(const std::string& email,
                                        const std::optional<std::string>& name) {
  std::string normalised = normaliseEmail(email);
  if (!isValidEmail(normalised))
    return AccountError::invalidEmail;
  auto existing = store_.userByEmail(normalised);
  bool created = false;
  if (!existing) {
    StoredUser user;
    user.email = normalised;
    // Nobody knows this password: the account signs in through its provider.
    user.passwordHash = hasher_.hash(Sodium::randomToken(32));
    if (name && !trimmed(*name).empty())
      user.name = trimmed(*name);
    user.createdAt = IsoTime::format(clock_.wallNow());
    user.emailVerified = true;
    existing = store_.createUser(user);
    // Stays false when a parallel sign-in made the account first, so only the request that really
    // created it reports a new account.
    created = existing.has_value();
    if (!existing)
      existing = store_.userByEmail(normalised); // another sign-in made it first
    if (!existing)
      return AccountError::emailTaken;
    if (created)
      Log::line("Auth", "account " + std::to_string(existing->id) + " created by provider sign-in");
  } else if (!existing->emailVerified) {
    store_.markEmailVerified(existing->id);
    existing->emailVerified = true;
  }
  return ProviderSession{openSession(*existing), created};
}

// The plain token leaves only in the returned Session; the store gets its hash, so a lost token
// cannot be read back and needs a new sign-in.
AccountService::Session AccountService::openSession(const StoredUser& user) {
  std::string token = Sodium::randomToken(32);
  store_.addSession(Sodium::sha256Hex(token), user.id, IsoTime::format(clock_.wallNow()));
  return Session{user, token};
}

std::optional<AccountService::Caller>
AccountService::authenticate(const std::string& authorizationHeader) {
  static const std::string scheme = "Bearer ";
  // The scheme must match exactly, including case and the one space. The <= also turns away a
  // header that ends right after "Bearer ", with no token.
  if (authorizationHeader.size() <= scheme.size() ||
      authorizationHeader.compare(0, scheme.size(), scheme) != 0)
    return std::nullopt;
  std::string hash = Sodium::sha256Hex(authorizationHeader.substr(scheme.size()));
  auto user = store_.sessionUser(hash);
  if (!user)
    return std::nullopt;
  // The hash travels with the caller so that logout can end this very session without seeing the
  // token again.
  return Caller{std::move(*user), std::move(hash)};
}

// An account with no deadline, or one that does not parse, is never held back. The deadline itself
// already counts as passed: with a seven-day window, a sign-up on 1 March at 10:00 is held back
// from 8 March at 10:00.
bool AccountService::verificationRequired(const StoredUser& user) const {
  if (user.emailVerified || !user.emailVerificationDeadline)
    return false;
  auto deadline = IsoTime::parse(*user.emailVerificationDeadline);
  return deadline && clock_.wallNow() >= *deadline;
}

AccountService::IssuedCode AccountService::newVerificationCode(int64_t userId) const {
  char code[8];
  // Leading zeros are kept: 42 becomes "000042". Six digits and the terminator take 7 of the 8
  // bytes.
  std::snprintf(code, sizeof code, "%06u", Sodium::randomBelow(1000000));
  WallTime expires =
      clock_.wallNow() + std::chrono::duration_cast<WallTime::duration>(policy_.codeLifetime);
  return {code, VerificationCode{codeHash(userId, code), IsoTime::unixSeconds(expires)}, expires};
}

std::variant<StoredUser, AccountError> AccountService::verifyEmail(const StoredUser& user,
                                                                   const std::string& code) {
  if (user.emailVerified)
    return user;
  auto pending = store_.verificationCode(user.id);
  if (!pending)
    return AccountError::codeExpired;
  // Tested before the code is compared, so once the limit is reached even the right code is
  // refused. With a limit of 5, the fifth wrong code still gets invalidCode and the next try gets
  // tooManyAttempts.
  if (pending->attempts >= policy_.maxCodeAttempts)
    return AccountError::tooManyAttempts;
  if (IsoTime::unixSeconds(clock_.wallNow()) >= pending->expiresAtUnix)
    return AccountError::codeExpired;
  // Spaces pasted around the code are forgiven. A mismatch is counted against the pending code; an
  // expired code returns earlier and is not counted.
  if (!Sodium::equalSecrets(codeHash(user.id, trimmed(code)), pending->codeHash)) {
    store_.countFailedVerification(user.id);
    return AccountError::invalidCode;
  }
  store_.markEmailVerified(user.id);
  Log::line("Auth", "account " + std::to_string(user.id) + " verified");
  // The caller's user is const and still says unverified, so the reply needs a copy with the flag
  // set.
  StoredUser verified = user;
  verified.emailVerified = true;
  return verified;
}

std::variant<std::string, AccountError>
AccountService::resendVerification(const StoredUser& user, const std::string& client) {
  if (user.emailVerified)
    return std::string("Your email is already verified");
  // The code already mailed stays good when no new one can be sent.
  if (mailer_)
    if (auto refused = reserveMail(recipientKeys(user), client))
      return *refused;
  IssuedCode issued = newVerificationCode(user.id);
  store_.setVerificationCode(user.id, issued.stored);
  // Without a mailer nothing was reserved, so there is nothing to take back.
  if (!mailer_) {
    deliverVerificationCode(user, issued, client);
    return std::string("Verification code sent");
  }
  // Queued directly because deliverVerificationCode drops the outcome, and here the user must hear
  // that the mail did not go out.
  if (!queueMail(
          AccountMail::verification(user.email, issued.code, issued.expires, policy_.codeLifetime),
          recipientKeys(user), client))
    return AccountError::mailBusy;
  return std::string("Verification code sent");
}

void AccountService::logout(const Caller& caller) {
  store_.deleteSession(caller.tokenHash);
}

void AccountService::deleteAccount(const Caller& caller) {
  store_.deleteUser(caller.user.id);
  Log::line("Auth", "account " + std::to_string(caller.user.id) + " deleted");
}

// Mail: verification codes and password resets.

void AccountService::sendMailWith(SmtpMailer& mailer) {
  mailer_ = &mailer;
}

// Two keys, because either can outlive the other: deleting an account and signing up again brings
// a new id, but the address is still counted.
std::vector<std::string> AccountService::recipientKeys(const StoredUser& user) {
  return {"address:" + user.email, "account:" + std::to_string(user.id)};
}

// Needs a mailer: callers test mailer_ first. The queue check counts nothing and so comes first;
// the recipient check comes last, and its refusal gives back the client's count taken just before.
std::optional<AccountError> AccountService::reserveMail(const std::vector<std::string>& recipient,
                                                        const std::string& client) {
  if (!mailer_->hasRoomFor(client))
    return AccountError::mailBusy;
  if (!client.empty() && !clientMailLimit_.admit({"client:" + client}))
    return AccountError::tooManyFromClient;
  if (!mailLimit_.admit(recipient)) {
    if (!client.empty())
      clientMailLimit_.withdraw({"client:" + client});
    return AccountError::tooManyMails;
  }
  return std::nullopt;
}

// Undoes one successful reserveMail; call it at most once for each, with the same keys and client.
void AccountService::withdrawMail(const std::vector<std::string>& recipient,
                                  const std::string& client) {
  mailLimit_.withdraw(recipient);
  if (!client.empty())
    clientMailLimit_.withdraw({"client:" + client});
}

// The queue can still refuse after reserveMail found room, since other requests may fill it in
// between.
bool AccountService::queueMail(OutgoingMail mail, const std::vector<std::string>& recipient,
                               const std::string& client) {
  mail.requester = client;
  if (mailer_->enqueue(std::move(mail)))
    return true;
  withdrawMail(recipient, client);
  return false;
}

void AccountService::deliverVerificationCode(const StoredUser& user, const IssuedCode& issued,
                                             const std::string& client) {
  if (!mailer_) {
    // No mail is sent: the code reaches the user through the server's own log.
    Log::line("Verification", "code for " + user.email + ": " + issued.code + " (valid until " +
                                  IsoTime::format(issued.expires) + ")");
    return;
  }
  // A mail that cannot be queued or sent leaves the account as it is: the code can be sent
  // again, and the refusal counts against nobody.
  queueMail(
      AccountMail::verification(user.email, issued.code, issued.expires, policy_.codeLifetime),
      {"address:" + user.email, "account:" + std::to_string(user.id)}, client);
}

std::variant<std::string, AccountError> AccountService::forgotPassword(const std::string& email,
                                                                       const std::string& client) {
  if (!mailer_)
    return std::string(
        "This server does not send email, so it cannot send a password reset link. Ask the "
        "person who runs it to set up email for it.");
  // The same answer whatever happens, so that nobody learns whether the address has an account:
  // the client's share and the queue's room are checked before the address is looked up.
  std::string answer =
      "If an account exists for this email, you will receive password reset instructions.";
  // The steps of reserveMail are spelled out here because the outcomes differ: the client may hear
  // of its own limit, but the recipient's limit must stay silent, as only an existing account can
  // reach it.
  if (!mailer_->hasRoomFor(client))
    return AccountError::mailBusy;
  if (!client.empty() && !clientMailLimit_.admit({"client:" + client}))
    return AccountError::tooManyFromClient;
  auto user = store_.userByEmail(normaliseEmail(email));
  if (!user || !MailAddress::isPlain(user->email))
    return answer;
  if (!mailLimit_.admit(recipientKeys(*user))) {
    // Told to the log only; an error in the reply would show that the account exists.
    Log::line("Mail", "password reset mail to " + user->email + " not sent: too many mails");
    return answer;
  }
  std::string token = Sodium::randomToken(32);
  WallTime expires =
      clock_.wallNow() + std::chrono::duration_cast<WallTime::duration>(policy_.resetLinkLifetime);
  // The store gets the hash, while the link carries the token itself, so the link cannot be
  // rebuilt from stored data.
  store_.setPasswordReset({user->id, Sodium::sha256Hex(token), IsoTime::unixSeconds(expires)});
  OutgoingMail mail = AccountMail::passwordReset(user->email, resetPageUrl_ + "?token=" + token,
                                                 expires, policy_.resetLinkLifetime);
  mail.requester = client;
  // A refusal is not reported either, for the same reason as the recipient's limit.
  if (!mailer_->enqueue(std::move(mail)))
    mailLimit_.withdraw(recipientKeys(*user)); // the client's count stays: it asked
  return answer;
}

// Only looks and uses nothing up, so a link can be checked repeatedly before the password is set.
// From the second of its expiry on, the link is dead.
bool AccountService::resetLinkPending(const std::string& token) {
  if (token.empty())
    return false;
  auto reset = store_.passwordReset(Sodium::sha256Hex(token));
  return reset && IsoTime::unixSeconds(clock_.wallNow()) < reset->expiresAtUnix;
}

std::optional<AccountError> AccountService::resetPassword(const std::string& token,
                                                          const std::string& newPassword) {
  // Checked first so that a dead link is reported as such and costs no password hashing. A weak
  // password returns before the store is changed, so the same link can be tried again.
  if (!resetLinkPending(token))
    return AccountError::resetLinkInvalid;
  if (!isStrongPassword(newPassword))
    return AccountError::weakPassword;
  // The store gets the token's hash and the time once more, because the link may have been used or
  // have expired since the check above; its answer is the one that counts.
  auto userId = store_.resetPassword(
      Sodium::sha256Hex(token), IsoTime::unixSeconds(clock_.wallNow()), hasher_.hash(newPassword));
  if (!userId)
    return AccountError::resetLinkInvalid; // used or expired meanwhile
  Log::line("Auth", "account " + std::to_string(*userId) +
                        " has a new password; every session of it ended");
  return std::nullopt;
}

} // namespace orv
