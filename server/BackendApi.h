#pragma once

#include "server/AccountService.h"
#include "server/ApiRouter.h"

#include <variant>

namespace orv {

// Dispatches requests through the path table: checks the token, applies the e-mail
// verification rule and turns failures into replies. Endpoint groups add their routes to
// `router()` before the first request.
//
// A request is handled in two steps so that the HTTP front can refuse it before reading its
// body: `admit` looks at the method, path and token only; `run` calls the route's handler once
// the body is in.
class BackendApi {
public:
  // A request that passed the path table and the token check.
  struct Admission {
    const Route* route = nullptr;
    std::vector<std::string> params;
    std::optional<StoredUser> user;
    std::string tokenHash;
  };

  // The answer to a write that found the disk full (507): nothing of it was kept.
  static constexpr const char* outOfSpaceText =
      "The server is out of space, so nothing was saved. Try again later.";

  explicit BackendApi(AccountService& accounts);

  ApiRouter& router() { return router_; }
  // The admission, or the reply that refuses the request (404, 405, 401, 403 or 500).
  std::variant<Admission, ApiReply> admit(const ApiRequest& request) const;
  ApiReply run(Admission admission, const ApiRequest& request) const;

  // The 403 reply of an account whose verification deadline has passed.
  static ApiReply verificationRequiredReply();

private:
  AccountService& accounts_;
  ApiRouter router_;
};

} // namespace orv
