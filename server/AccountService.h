#pragma once

#include "base/Clock.h"
#include "server/AccountError.h"
#include "server/AccountPolicy.h"
#include "server/BackendStore.h"
#include "server/MailRateLimit.h"
#include "server/OutgoingMail.h"
#include "server/PasswordHasher.h"

#include <optional>
#include <string>
#include <variant>

namespace orv {

class SmtpMailer;

// Accounts, sessions, e-mail verification and password resets. Tokens, codes and reset links
// are random and only their SHA-256 is stored. Codes and links are mailed when the server has
// an SMTP server; without one, codes are written to the server log and no reset is possible.
class AccountService {
public:
  struct Session {
    StoredUser user;
    std::string token;
  };
  // The signed-in caller of a request.
  struct Caller {
    StoredUser user;
    std::string tokenHash;
  };

  AccountService(BackendStore& store, const Clock& clock, PasswordHasher hasher,
                 AccountPolicy policy = {});

  static std::string normaliseEmail(const std::string& email);
  static bool isValidEmail(const std::string& normalised);
  static bool isStrongPassword(const std::string& password);

  // `client` is the caller's address (empty for callers inside the server): accounts and mail
  // asked for are limited per client as well as per recipient.
  std::variant<Session, AccountError> signup(const std::string& email, const std::string& password,
                                             const std::optional<std::string>& name,
                                             bool acceptedTerms, const std::string& client = {});
  std::variant<Session, AccountError> login(const std::string& email, const std::string& password);
  // Signs in the account of an address an identity provider has verified, creating it (with
  // no usable password) when there is none; an unverified account counts as verified from now.
  struct ProviderSession {
    Session session;
    bool created = false;
  };
  std::variant<ProviderSession, AccountError>
  signInWithVerifiedEmail(const std::string& email, const std::optional<std::string>& name);
  // The caller of an "Authorization: Bearer <token>" header; nothing for a missing, malformed,
  // unknown or revoked token.
  std::optional<Caller> authenticate(const std::string& authorizationHeader);
  // An unverified account whose verification deadline has passed.
  bool verificationRequired(const StoredUser& user) const;

  std::variant<StoredUser, AccountError> verifyEmail(const StoredUser& user,
                                                     const std::string& code);
  // Issues a fresh code (the old one stops working) and mails it. Returns the reply text;
  // refused while the address or account has had its share of mail.
  std::variant<std::string, AccountError> resendVerification(const StoredUser& user,
                                                             const std::string& client = {});
  void logout(const Caller& caller);
  void deleteAccount(const Caller& caller);
  // The same text whether or not the account exists; mails a reset link when it does. Refused
  // alike for every address while the client has had its share of mail or the queue is full.
  std::variant<std::string, AccountError> forgotPassword(const std::string& email,
                                                         const std::string& client = {});

  // Mail: codes and reset links go out through `mailer` (kept by the caller); links point to
  // `resetPageUrl` followed by "?token=".
  void sendMailWith(SmtpMailer& mailer);
  void setResetPageUrl(std::string url) { resetPageUrl_ = std::move(url); }
  bool sendsMail() const { return mailer_ != nullptr; }
  // True while the link's token is pending and unexpired.
  bool resetLinkPending(const std::string& token);
  // Sets the new password through a pending link; every session of the account ends.
  std::optional<AccountError> resetPassword(const std::string& token,
                                            const std::string& newPassword);

private:
  struct IssuedCode {
    std::string code;
    VerificationCode stored;
    WallTime expires;
  };
  IssuedCode newVerificationCode(int64_t userId) const;
  // Mails the code (counted as `reserved`), or logs it when there is no mail.
  void deliverVerificationCode(const StoredUser& user, const IssuedCode& issued,
                               const std::string& client);
  // Counts one mail against its recipient's keys and its client, once the queue has room for
  // it; nothing counted when refused.
  std::optional<AccountError> reserveMail(const std::vector<std::string>& recipient,
                                          const std::string& client);
  void withdrawMail(const std::vector<std::string>& recipient, const std::string& client);
  // Queues a reserved mail; a refusal takes the reservation back.
  bool queueMail(OutgoingMail mail, const std::vector<std::string>& recipient,
                 const std::string& client);
  static std::vector<std::string> recipientKeys(const StoredUser& user);
  Session openSession(const StoredUser& user);

  BackendStore& store_;
  const Clock& clock_;
  PasswordHasher hasher_;
  AccountPolicy policy_;
  std::string decoyHash_; // verified against when the e-mail is unknown, to even out timing
  SmtpMailer* mailer_ = nullptr;
  std::string resetPageUrl_;
  MailRateLimit mailLimit_;
  MailRateLimit clientMailLimit_;
  MailRateLimit clientAccountLimit_;
};

} // namespace orv
