/*
 * Registers the HTTP routes for accounts and onboarding and turns each call into an ApiReply.
 * Routes that take a body decode it first and return the decoder's error reply unchanged if that
 * fails. The account rules live in AccountService, whose outcomes are variants: an AccountError
 * becomes a refusal, anything else a typed response. Onboarding works directly on the
 * BackendStore. Handlers that use call.user depend on the access level given at registration, so
 * the two must be changed together.
 */
#include "server/AccountEndpoints.h"

#include "app/backend/AuthResponse.h"
#include "app/backend/ForgotRequest.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/MailDeliveryResponse.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/PocketType.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/UserResponse.h"
#include "app/backend/VerifyRequest.h"
#include "server/RecordBodies.h"
#include "server/WireMapping.h"

namespace orv {
namespace {

// Takes both the status and the text from the error, so a given AccountError reads the same on
// every route here.
ApiReply refusal(AccountError error) {
  return ApiReply::error(accountErrorStatus(error), accountErrorText(error));
}

// Shared by signup and login, which both hand a new session's token to the client. The status and
// message apply only to success; an error brings its own.
ApiReply sessionReply(int status, const std::string& message,
                      const std::variant<AccountService::Session, AccountError>& outcome) {
  if (auto* error = std::get_if<AccountError>(&outcome))
    return refusal(*error);
  const auto& session = std::get<AccountService::Session>(outcome);
  return replyWith(status, AuthResponse{message, WireMapping::user(session.user), session.token});
}

// Sets authenticated unconditionally, so it may only be called with the user of a signed-in call.
UserResponse signedInUser(const StoredUser& user) {
  UserResponse reply;
  reply.user = WireMapping::user(user);
  reply.authenticated = true;
  return reply;
}

} // namespace

// The handlers keep references to accounts and store, so both must outlive the router they are
// installed in.
void AccountEndpoints::install(BackendApi& api, AccountService& accounts, BackendStore& store) {
  auto& r = api.router();
  r.add("POST", "/api/auth/signup", RouteAccess::open, [&accounts](const RouteCall& call) {
    auto body = decodeBody<SignupRequest>(call.request);
    // decodeBody gives either the request or a finished error reply; this check must come before
    // std::get, which throws on the wrong alternative.
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto& req = std::get<SignupRequest>(body);
    return sessionReply(201, "Account created",
                        accounts.signup(req.email, req.password, req.name, req.acceptedTerms,
                                        call.request.clientAddress));
  });

  r.add("POST", "/api/auth/login", RouteAccess::open, [&accounts](const RouteCall& call) {
    auto body = decodeBody<LoginRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto& req = std::get<LoginRequest>(body);
    // Wrong credentials come back as an AccountError, which sessionReply turns into the refusal.
    return sessionReply(200, "Logged in", accounts.login(req.email, req.password));
  });

  r.add("POST", "/api/auth/forgot-password", RouteAccess::open, [&accounts](const RouteCall& call) {
    auto body = decodeBody<ForgotRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto outcome =
        accounts.forgotPassword(std::get<ForgotRequest>(body).email, call.request.clientAddress);
    if (auto* error = std::get_if<AccountError>(&outcome))
      return refusal(*error);
    // The wording of the success message comes from the service, not from this route.
    return replyWith(200, MessageResponse{std::get<std::string>(outcome)});
  });

  // Needs no service: the user already attached to the call is the whole answer.
  r.add("GET", "/api/auth/me", RouteAccess::signedInAlways,
        [](const RouteCall& call) { return replyWith(200, signedInUser(*call.user)); });

  r.add("POST", "/api/auth/verify-email", RouteAccess::signedInAlways,
        [&accounts](const RouteCall& call) {
          auto body = decodeBody<VerifyRequest>(call.request);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto outcome = accounts.verifyEmail(*call.user, std::get<VerifyRequest>(body).code);
          if (auto* error = std::get_if<AccountError>(&outcome))
            return refusal(*error);
          // Replies with the user returned by the service, as call.user was loaded before the code
          // was checked.
          return replyWith(200, signedInUser(std::get<StoredUser>(outcome)));
        });

  r.add("POST", "/api/auth/resend-verification", RouteAccess::signedInAlways,
        [&accounts](const RouteCall& call) {
          auto outcome = accounts.resendVerification(*call.user, call.request.clientAddress);
          if (auto* error = std::get_if<AccountError>(&outcome))
            return refusal(*error);
          return replyWith(200, MessageResponse{std::get<std::string>(outcome)});
        });

  // Whether codes and reset links are mailed: the application words its prompts by it.
  r.add("GET", "/api/auth/mail-delivery", RouteAccess::open, [&accounts](const RouteCall&) {
    return replyWith(200, MailDeliveryResponse{accounts.sendsMail()});
  });

  r.add("POST", "/api/auth/logout", RouteAccess::signedInAlways,
        [&accounts](const RouteCall& call) {
          // The token's hash goes along with the user, so the service can tell which session the
          // call was made with.
          accounts.logout({*call.user, call.tokenHash});
          return replyWith(200, MessageResponse{"Logged out"});
        });

  r.add("POST", "/api/auth/delete-account", RouteAccess::signedInAlways,
        [&accounts](const RouteCall& call) {
          accounts.deleteAccount({*call.user, call.tokenHash});
          return replyWith(200, MessageResponse{"Account deleted"});
        });

  r.add("POST", "/api/onboarding", RouteAccess::signedIn, [&store](const RouteCall& call) {
    auto body = decodeBody<OnboardingRequest>(call.request);
    if (auto* error = std::get_if<ApiReply>(&body))
      return *error;
    auto& req = std::get<OnboardingRequest>(body);
    // Checked before anything is saved, so an unknown pocket gets a 400 and leaves the stored
    // answers untouched. The parsed value is used only for this check; the raw one is stored.
    if (!fromRawValue<PocketType>(req.primaryPocket))
      return ApiReply::error(400, "Invalid request: unknown primary_pocket");
    // The answers are filled by position, so the order here must follow the fields of
    // OnboardingAnswers.
    store.saveOnboarding(call.user->id, OnboardingAnswers{req.name, req.typingPains, req.goalFocus,
                                                          req.primaryPocket, req.privacyMode});
    OnboardingResponse reply;
    // Reads the user again so that the reply reflects the saved answers; if no user is found, the
    // reply still has status 200 and its user field is left as constructed.
    if (auto updated = store.userById(call.user->id))
      reply.user = WireMapping::user(*updated);
    return replyWith(200, reply);
  });
}

} // namespace orv
