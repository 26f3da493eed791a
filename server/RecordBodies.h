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

// What the parses of signed-in callers' bodies may hold at once, across all workers: a body's
// tree at most 16 MB (a 2 MB note is about 2 MB; 690,000 empty objects would be 60 MB), 64 MB
// in all, and 16 MB for one account's parses together. A quarter of it is kept for parses that
// cost at most `ordinaryBodyCost` (a 1 MB note and its fields), which costly ones never take.
inline constexpr size_t ordinaryBodyCost = 1280 * 1024;
JsonParseBudget& requestBodyBudget();
// Routes without an account (login, sign-up) take bodies of at most this many bytes, and parse
// them in a budget of their own, 4 MB for one client (ClientName), so that they never take the
// room of signed-in users' writes.
inline constexpr size_t openRouteBodyLimit = 64 * 1024;
JsonParseBudget& openRouteBodyBudget();
// How long a parse waits for room before it is refused.
inline constexpr std::chrono::milliseconds bodyParseWait{500};
// The refusal of a body that may not be parsed now: 413 when it alone costs too much, 503 while
// other bodies hold the budget.
ApiReply refusedBodyReply(JsonParseBudget::Refusal refusal);
// The lease for parsing `request`'s body, from its owner's budget, or the refusal.
std::variant<JsonParseBudget::Lease, ApiReply> reserveBodyParse(const ApiRequest& request);

template <class T> std::variant<T, ApiReply> decodeBody(const ApiRequest& request) {
  const std::string_view text(request.body);
  auto lease = reserveBodyParse(request);
  if (auto* refusal = std::get_if<ApiReply>(&lease))
    return std::move(*refusal);
  auto decoded = decodeJson<T>(text);
  if (decoded)
    return std::move(*decoded.value);
  return ApiReply::error(400, invalidBodyText(*decoded.error));
}

template <class T> ApiReply replyWith(int status, const T& record) {
  return ApiReply{status, toJson(record).dump()};
}

} // namespace orv
