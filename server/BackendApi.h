#pragma once

#include "server/AccountService.h"
#include "server/ApiRouter.h"

namespace orv {

// Dispatches requests through the path table: checks the token, applies the e-mail
// verification rule and turns failures into replies. Endpoint groups add their routes to
// `router()` before the first request.
class BackendApi {
public:
  explicit BackendApi(AccountService& accounts);

  ApiRouter& router() { return router_; }
  ApiReply handle(const ApiRequest& request) const;

  // The 403 reply of an account whose verification deadline has passed.
  static ApiReply verificationRequiredReply();

private:
  AccountService& accounts_;
  ApiRouter router_;
};

} // namespace orv
