#pragma once

#include "base/JsonParseBudget.h"
#include "base/StrictJson.h"
#include "server/ApiReply.h"
#include "server/ApiRequest.h"

#include <variant>

namespace orv {

// Request bodies are read with the same strict decoder the application uses for replies, so
// the server accepts exactly what the records describe.
// The client-facing text of a refused body: where and what, never the value itself.
std::string invalidBodyText(const DecodeError& error);

// What the parses of request bodies may hold at once, across all workers: a body's tree at most
// 16 MB (a 2 MB note is about 2 MB; 690,000 empty objects would be 60 MB), 64 MB in all.
JsonParseBudget& requestBodyBudget();
// The refusal of a body that may not be parsed now: 413 when it alone costs too much, 503 while
// other bodies hold the whole budget.
ApiReply refusedBodyReply(JsonParseBudget::Refusal refusal);

template <class T> std::variant<T, ApiReply> decodeBody(const ApiRequest& request) {
  const std::string_view text(request.body);
  auto lease = requestBodyBudget().reserve(jsonTreeCost(text));
  if (auto* refusal = std::get_if<JsonParseBudget::Refusal>(&lease))
    return refusedBodyReply(*refusal);
  auto decoded = decodeJson<T>(text);
  if (decoded)
    return std::move(*decoded.value);
  return ApiReply::error(400, invalidBodyText(*decoded.error));
}

template <class T> ApiReply replyWith(int status, const T& record) {
  return ApiReply{status, toJson(record).dump()};
}

} // namespace orv
