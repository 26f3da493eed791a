#pragma once

#include "server/ApiRequest.h"
#include "server/BackendApi.h"
#include "server/BodyFraming.h"
#include "server/HttpRequestHead.h"

#include <optional>

namespace orv {

// One request on its way through the front: its head, how its body is framed, and what the
// endpoints made of it once admitted. The body lands in `request.body` when it is whole.
struct HttpExchange {
  HttpRequestHead head;
  BodyFraming framing;
  ApiRequest request;
  std::optional<BackendApi::Admission> admission;
};

} // namespace orv
