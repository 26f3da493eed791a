/*
 * Matches a request to its route, checks its caller and runs the handler, turning exceptions from
 * the account check and the handler into error replies. admit() fills an Admission, and run()
 * takes it over and moves its user, token hash and captured segments into the RouteCall.
 */
#include "server/BackendApi.h"

#include "base/Log.h"
#include "server/SqliteError.h"

namespace orv {
namespace {

// Logs the exception's text but replies with a fixed message, so internal details stay on the
// server. Only an SqliteError that reports a lack of space becomes a 507.
ApiReply internalError(const std::exception& e) {
  Log::line("Server", std::string("request failed: ") + e.what());
  // Nothing of the request was kept: the caller may try again once there is room.
  if (auto* sqlite = dynamic_cast<const SqliteError*>(&e); sqlite && sqlite->isOutOfSpace())
    return ApiReply::error(507, BackendApi::outOfSpaceText);
  return ApiReply::error(500, "Internal server error");
}

} // namespace

BackendApi::BackendApi(AccountService& accounts) : accounts_(accounts) {}

ApiReply BackendApi::verificationRequiredReply() {
  return ApiReply::json(403, {{"error", "Please verify your email address to continue"},
                              {"code", "EMAIL_VERIFICATION_REQUIRED"}});
}

std::variant<BackendApi::Admission, ApiReply> BackendApi::admit(const ApiRequest& request) const {
  Admission admission;
  bool pathKnown = false;
  admission.route = router_.match(request, admission.params, pathKnown);
  if (!admission.route)
    return pathKnown ? ApiReply::error(405, "Method not allowed")
                     : ApiReply::error(404, "Not found");
  // Open routes return before the token is looked at, so `user` stays empty there even if a valid
  // token was sent. Their handlers must not dereference it.
  if (admission.route->access == RouteAccess::open)
    return admission;
  try {
    auto caller = accounts_.authenticate(request.authorization);
    if (!caller)
      return ApiReply::unauthorized();
    // Only `signedIn` routes are held back by an overdue verification; a `signedInAlways` route
    // still needs a valid token.
    if (admission.route->access == RouteAccess::signedIn &&
        accounts_.verificationRequired(caller->user))
      return verificationRequiredReply();
    admission.user = std::move(caller->user);
    admission.tokenHash = std::move(caller->tokenHash);
    return admission;
  } catch (const std::exception& e) {
    return internalError(e);
  }
}

ApiReply BackendApi::run(Admission admission, const ApiRequest& request) const {
  try {
    // `call` refers to `request` without copying it, so a handler must not keep the call beyond
    // its own return.
    RouteCall call{request, std::move(admission.user), std::move(admission.tokenHash),
                   std::move(admission.params)};
    return admission.route->handler(call);
  } catch (const std::exception& e) {
    return internalError(e);
  }
}

} // namespace orv
