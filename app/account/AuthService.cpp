/*
 * Each account action becomes one request on the shared backend client, and the Cancellable it
 * hands back lets the caller stop it. The last argument of every call decides whether the session
 * token goes along. The two static normalisers hold no state and also serve the onboarding model,
 * so a typed address takes the same form wherever it is checked, sent or stored.
 */
#include "app/account/AuthService.h"

#include "app/backend/ForgotRequest.h"
#include "app/backend/GoogleRequest.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/VerifyRequest.h"
#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"

namespace orv {

std::string AuthService::normalisedEmail(std::string_view email) {
  return TextFolding::lowercased(TextTrimming::trimmed(email));
}

std::string AuthService::normalisedName(std::string_view name) {
  // Compiled on the first call and kept; the language lets only one thread initialise a local
  // static while others wait.
  static const IcuRegex blankRuns = IcuRegex::compile("\\s+");
  // Collapsing comes first, then trimming removes the single space left at either end: "  Ann
  // Lee " becomes " Ann Lee " and then "Ann Lee".
  return TextTrimming::trimmed(blankRuns.replaceAll(name, " "));
}

Cancellable AuthService::signup(const std::string& email, const std::string& password,
                                const std::optional<std::string>& name, bool acceptedTerms,
                                Completion<AuthResponse> done) {
  // The password goes exactly as typed, since blanks may be part of it.
  SignupRequest body{normalisedEmail(email), password, std::nullopt, acceptedTerms};
  if (name)
    body.name = normalisedName(*name);
  return apiClient.post<AuthResponse>("/api/auth/signup", std::move(body), std::move(done), false);
}

Cancellable AuthService::login(const std::string& email, const std::string& password,
                               Completion<AuthResponse> done) {
  return apiClient.post<AuthResponse>(
      "/api/auth/login", LoginRequest{normalisedEmail(email), password}, std::move(done), false);
}

Cancellable AuthService::loginWithGoogle(const std::string& code, const std::string& codeVerifier,
                                         const std::string& redirectURI,
                                         Completion<AuthResponse> done) {
  return apiClient.post<AuthResponse>(
      "/api/auth/google", GoogleRequest{code, codeVerifier, redirectURI}, std::move(done), false);
}

Cancellable AuthService::forgotPassword(const std::string& email,
                                        Completion<MessageResponse> done) {
  return apiClient.post<MessageResponse>("/api/auth/forgot-password", ForgotRequest{email},
                                         std::move(done), false);
}

Cancellable AuthService::verifyEmail(const std::string& code, Completion<UserResponse> done) {
  return apiClient.post<UserResponse>(
      "/api/auth/verify-email", VerifyRequest{TextTrimming::trimmed(code)}, std::move(done), true);
}

Cancellable AuthService::mailDelivery(Completion<MailDeliveryResponse> done) {
  return apiClient.get<MailDeliveryResponse>("/api/auth/mail-delivery", std::move(done), false);
}

} // namespace orv
