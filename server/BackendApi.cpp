#include "server/BackendApi.h"

#include "base/Log.h"

namespace orv {

BackendApi::BackendApi(AccountService& accounts) : accounts_(accounts) {}

ApiReply BackendApi::verificationRequiredReply() {
  return ApiReply::json(403, {{"error", "Please verify your email address to continue"},
                              {"code", "EMAIL_VERIFICATION_REQUIRED"}});
}

ApiReply BackendApi::handle(const ApiRequest& request) const {
  std::vector<std::string> params;
  bool pathKnown = false;
  const Route* route = router_.match(request, params, pathKnown);
  if (!route)
    return pathKnown ? ApiReply::error(405, "Method not allowed")
                     : ApiReply::error(404, "Not found");
  try {
    RouteCall call{request, std::nullopt, std::string(), std::move(params)};
    if (route->access != RouteAccess::open) {
      auto caller = accounts_.authenticate(request.authorization);
      if (!caller)
        return ApiReply::unauthorized();
      if (route->access == RouteAccess::signedIn && accounts_.verificationRequired(caller->user))
        return verificationRequiredReply();
      call.user = std::move(caller->user);
      call.tokenHash = std::move(caller->tokenHash);
    }
    return route->handler(call);
  } catch (const std::exception& e) {
    Log::line("Server", std::string("request failed: ") + e.what());
    return ApiReply::error(500, "Internal server error");
  }
}

} // namespace orv
