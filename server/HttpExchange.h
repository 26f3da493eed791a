#pragma once

#include "server/ApiRequest.h"
#include "server/BackendApi.h"
#include "server/BodyFraming.h"
#include "server/HttpRequestHead.h"

#include <optional>
#include <sys/types.h>

namespace orv {

// One request on its way through the front: its head, how its body is framed, and what the
// endpoints made of it once admitted. The body lands in `request.body` when it is whole.
struct HttpExchange {
  HttpRequestHead head;
  BodyFraming framing;
  ApiRequest request;
  std::optional<BackendApi::Admission> admission;
  std::string peerAddress;       // the client's address, as text
  std::optional<uid_t> peerUser; // the user of a client on this machine, when known
  size_t bodyLimit = 0;          // what the admitted route takes; 0: the server's limit
};

} // namespace orv
