/*
 * Decides whether a request body may be parsed now and words the replies for those refused.
 * reserveBodyParse picks the budget from the owner of the request and returns a lease, which
 * decodeBody holds until decoding is over.
 */
#include "server/RecordBodies.h"

namespace orv {

JsonParseBudget& requestBodyBudget() {
  // A quarter is kept for ordinary bodies (a note, a setting, a long transcript of a megabyte):
  // accounts posting costly bodies, however many, never make another user's saves wait.
  static JsonParseBudget budget(16 * 1024 * 1024, 64 * 1024 * 1024, 16 * 1024 * 1024,
                                16 * 1024 * 1024, ordinaryBodyCost);
  return budget;
}

JsonParseBudget& openRouteBodyBudget() {
  // The same leading limits as above, but smaller, and with nothing set apart for ordinary bodies.
  static JsonParseBudget budget(4 * 1024 * 1024, 16 * 1024 * 1024, 4 * 1024 * 1024);
  return budget;
}

std::variant<JsonParseBudget::Lease, ApiReply> reserveBodyParse(const ApiRequest& request) {
  // The prefix of the owner marks a caller known only by address, which selects the stricter
  // limits.
  const bool open = request.parseOwner.starts_with("address:");
  // Checked before jsonTreeCost, so an oversized body is not even scanned.
  if (open && request.body.size() > openRouteBodyLimit)
    return ApiReply::error(413, "Request body is too large");
  auto& budget = open ? openRouteBodyBudget() : requestBodyBudget();
  auto lease = budget.reserveFor(request.parseOwner, jsonTreeCost(request.body), bodyParseWait);
  if (auto* refusal = std::get_if<JsonParseBudget::Refusal>(&lease))
    return refusedBodyReply(*refusal);
  return std::move(std::get<JsonParseBudget::Lease>(lease));
}

ApiReply refusedBodyReply(JsonParseBudget::Refusal refusal) {
  if (refusal == JsonParseBudget::Refusal::tooCostly)
    return ApiReply::error(413, "Request body is too complex");
  return ApiReply::error(503, "Server is busy");
}

std::string invalidBodyText(const DecodeError& e) {
  // An empty path means the top level of the body. A missing "email" there gives: Invalid request:
  // missing "email".
  std::string where = e.path.empty() ? "the body" : "\"" + e.path + "\"";
  switch (e.kind) {
  case DecodeError::Kind::keyNotFound:
    return "Invalid request: missing \"" + e.missingKey + "\"" +
           (e.path.empty() ? "" : " in \"" + e.path + "\"");
  case DecodeError::Kind::valueNotFound:
    return "Invalid request: " + where + " must not be null";
  case DecodeError::Kind::typeMismatch:
    return "Invalid request: " + where + " must be of type " + e.expectedType;
  case DecodeError::Kind::dataCorrupted:
    if (e.path.empty())
      return "Request body is not valid JSON";
    return "Invalid request: " + where + " has a value that cannot be used";
  // Leaves the switch for the general text at the end.
  case DecodeError::Kind::custom:
    break;
  }
  return "Invalid request: " + e.description();
}

} // namespace orv
