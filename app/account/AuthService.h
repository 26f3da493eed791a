#pragma once

#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/MailDeliveryResponse.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/UserResponse.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The backend's account endpoints: sign-up, log-in, the Google code exchange, the
// password-reset mail and e-mail verification. Stateless: each call normalises its inputs and
// sends one JSON POST (60 s; the mail-delivery question is a GET) through the backend client. Only
// verification is signed with the session token; storing or clearing the token is the caller's
// business. Calls may start from any thread; completions run on the client's background executor.
// Failures are those of the backend client (NetworkError, TransportError, EncodeError).
class AuthService {
public:
  template <class T> using Completion = APIClient::Completion<T>;

  explicit AuthService(APIClient& apiClient) : apiClient(apiClient) {}

  // POST "/api/auth/signup": the e-mail trimmed and lower-cased, the name's blank runs made
  // single spaces and trimmed (an empty result is still sent; no name, no key).
  Cancellable signup(const std::string& email, const std::string& password,
                     const std::optional<std::string>& name, bool acceptedTerms,
                     Completion<AuthResponse> done);
  // POST "/api/auth/login": the e-mail trimmed and lower-cased.
  Cancellable login(const std::string& email, const std::string& password,
                    Completion<AuthResponse> done);
  // POST "/api/auth/google": everything as given.
  Cancellable loginWithGoogle(const std::string& code, const std::string& codeVerifier,
                              const std::string& redirectURI, Completion<AuthResponse> done);
  // POST "/api/auth/forgot-password": the address exactly as typed.
  Cancellable forgotPassword(const std::string& email, Completion<MessageResponse> done);
  // POST "/api/auth/verify-email" with the session token: the code trimmed. Without a stored
  // token it fails with `unauthorized` and sends nothing.
  Cancellable verifyEmail(const std::string& code, Completion<UserResponse> done);
  // GET "/api/auth/mail-delivery", unsigned: whether the backend mails codes and reset links.
  // A backend without it answers 404.
  Cancellable mailDelivery(Completion<MailDeliveryResponse> done);

  static std::string normalisedEmail(std::string_view email);
  static std::string normalisedName(std::string_view name);

  APIClient& apiClient;
};

} // namespace orv
