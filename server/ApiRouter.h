#pragma once

#include "server/ApiReply.h"
#include "server/ApiRequest.h"
#include "server/StoredUser.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Who may call an endpoint.
enum class RouteAccess {
  open,           // no token
  signedIn,       // a valid token, and a verified e-mail once the verification deadline passed
  signedInAlways, // a valid token; allowed while verification is overdue
};

// What a handler gets: the request, its caller (for signed-in routes) and the values of the
// pattern's "{...}" segments in order.
struct RouteCall {
  const ApiRequest& request;
  std::optional<StoredUser> user;
  std::string tokenHash;
  std::vector<std::string> params;
};

using RouteHandler = std::function<ApiReply(const RouteCall&)>;

struct Route {
  std::string method;
  std::vector<std::string> pattern; // segments; "{name}" matches any one segment
  RouteAccess access;
  RouteHandler handler;
};

// The path table.
class ApiRouter {
public:
  // `pattern` is a path such as "/api/notes/{id}".
  void add(std::string method, const std::string& pattern, RouteAccess access,
           RouteHandler handler);
  // The route for the request, with the captured segments; nothing when no path matches.
  // `pathKnown` is set when the path matched under another method.
  const Route* match(const ApiRequest& request, std::vector<std::string>& params,
                     bool& pathKnown) const;

  static std::vector<std::string> splitPath(const std::string& path);

private:
  std::vector<Route> routes_;
};

} // namespace orv
