#pragma once

#include "base/Clock.h"
#include "server/AccountError.h"
#include "server/AccountPolicy.h"
#include "server/BackendStore.h"
#include "server/PasswordHasher.h"

#include <optional>
#include <string>
#include <variant>

namespace orv {

// Accounts, sessions and e-mail verification. Tokens are random and only their SHA-256 is
// stored; verification codes are written to the server log, since this server sends no mail.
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

  std::variant<Session, AccountError> signup(const std::string& email, const std::string& password,
                                             const std::optional<std::string>& name,
                                             bool acceptedTerms);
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
  // Issues a fresh code (the old one stops working). Returns the reply text.
  std::string resendVerification(const StoredUser& user);
  void logout(const Caller& caller);
  void deleteAccount(const Caller& caller);
  // The same text whether or not the account exists.
  std::string forgotPassword(const std::string& email);

private:
  void issueVerificationCode(const StoredUser& user);
  Session openSession(const StoredUser& user);

  BackendStore& store_;
  const Clock& clock_;
  PasswordHasher hasher_;
  AccountPolicy policy_;
  std::string decoyHash_; // verified against when the e-mail is unknown, to even out timing
};

} // namespace orv
