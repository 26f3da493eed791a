#pragma once

#include "base/StrictJson.h"
#include "server/ApiReply.h"
#include "server/ApiRequest.h"

#include <variant>

namespace orv {

// Request bodies are read with the same strict decoder the application uses for replies, so
// the server accepts exactly what the records describe.
// The client-facing text of a refused body: where and what, never the value itself.
std::string invalidBodyText(const DecodeError& error);

template <class T> std::variant<T, ApiReply> decodeBody(const ApiRequest& request) {
  auto decoded = decodeJson<T>(std::string_view(request.body));
  if (decoded)
    return std::move(*decoded.value);
  return ApiReply::error(400, invalidBodyText(*decoded.error));
}

template <class T> ApiReply replyWith(int status, const T& record) {
  return ApiReply{status, toJson(record).dump()};
}

} // namespace orv
