/*
 * Turns the exception that ended a try into a value with one of three forms (a network error, a
 * transport error or a plain text), answers questions about it and carries it through JSON. `of`
 * and `fromJson` each fill one form; description and toJson look at `network` first, then
 * `transport`, then `other`. The two name tables are the bridge to the stored form, read one way
 * by nameOf and the other way by valueOf.
 */
#include "app/dictation/panel/TakeNoteWaitReason.h"

#include "app/backend/APIClient.h"

#include <array>
#include <utility>

namespace orv {
namespace {

using NetworkKind = NetworkError::Kind;
using TransportCode = TransportError::Code;

// Stored names: the files outlive the enumerations' order.
constexpr std::array<std::pair<NetworkKind, const char*>, 11> networkNames{{
    {NetworkKind::decodingError, "decodingError"},
    {NetworkKind::apiError, "apiError"},
    {NetworkKind::clientError, "clientError"},
    {NetworkKind::serverError, "serverError"},
    {NetworkKind::serverFull, "serverFull"},
    {NetworkKind::unknown, "unknown"},
    {NetworkKind::invalidURL, "invalidURL"},
    {NetworkKind::invalidResponse, "invalidResponse"},
    {NetworkKind::unauthorized, "unauthorized"},
    {NetworkKind::noInternet, "noInternet"},
    {NetworkKind::keyringLocked, "keyringLocked"},
}};

constexpr std::array<std::pair<TransportCode, const char*>, 8> transportNames{{
    {TransportCode::cancelled, "cancelled"},
    {TransportCode::timedOut, "timedOut"},
    {TransportCode::cannotFindHost, "cannotFindHost"},
    {TransportCode::cannotConnectToHost, "cannotConnectToHost"},
    {TransportCode::networkConnectionLost, "networkConnectionLost"},
    {TransportCode::secureConnectionFailed, "secureConnectionFailed"},
    {TransportCode::unsupportedURL, "unsupportedURL"},
    {TransportCode::other, "other"},
}};

// A value without a row gives an empty name. No row has an empty name, so valueOf finds no kind
// for such an entry and fromJson keeps its text alone.
template <class E, size_t N>
const char* nameOf(const std::array<std::pair<E, const char*>, N>& names, E value) {
  for (const auto& [v, name] : names)
    if (v == value)
      return name;
  return "";
}

template <class E, size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, const char*>, N>& names,
                         const std::string& name) {
  for (const auto& [v, n] : names)
    if (name == n)
      return v;
  return std::nullopt;
}

} // namespace

// `error` must hold an exception: rethrowing it is how its type is found, and rethrowing a null
// pointer is undefined.
TakeNoteWaitReason TakeNoteWaitReason::of(const std::exception_ptr& error) {
  TakeNoteWaitReason reason;
  try {
    std::rethrow_exception(error);
  } catch (const NetworkError& e) {
    reason.network = e;
  } catch (const TransportError& e) {
    reason.transport = TransportError{e.code, {}}; // the detail is for logs only
  } catch (...) {
    reason.other = APIClient::describe(std::current_exception());
  }
  return reason;
}

std::string TakeNoteWaitReason::description() const {
  if (network)
    return network->description();
  if (transport)
    return transport->description();
  return other;
}

bool TakeNoteWaitReason::refusedForGood() const {
  if (!network)
    return false;
  // A 404 or 422 is final, while 401 and 403 wait for the account and 408 and 429 may pass. A
  // status of 0 or 503 lies outside the range and so is not final.
  const int64_t status = network->status;
  return status >= 400 && status <= 499 && status != 401 && status != 403 && status != 408 &&
         status != 429;
}

bool TakeNoteWaitReason::waitsForAccount() const {
  if (!network)
    return false;
  // Status 0 with the unauthorized kind is a refusal that carries no HTTP status, such as a try
  // without a token.
  return network->status == 401 || network->status == 403 ||
         (network->status == 0 && network->kind == NetworkKind::unauthorized);
}

bool TakeNoteWaitReason::backendAway() const {
  if (!transport)
    return false;
  switch (transport->code) {
  case TransportCode::timedOut:
  case TransportCode::cannotFindHost:
  case TransportCode::cannotConnectToHost:
  case TransportCode::networkConnectionLost:
    return true;
  default:
    return false;
  }
}

bool TakeNoteWaitReason::waitsForKeyring() const {
  return network && network->kind == NetworkKind::keyringLocked;
}

nlohmann::json TakeNoteWaitReason::toJson() const {
  if (network)
    return {{"network", nameOf(networkNames, network->kind)},
            {"code", network->code},
            {"status", network->status},
            {"text", network->text}};
  if (transport)
    return {{"transport", nameOf(transportNames, transport->code)}};
  return {{"text", other}};
}

TakeNoteWaitReason TakeNoteWaitReason::fromJson(const nlohmann::json& json) {
  TakeNoteWaitReason reason;
  if (!json.is_object())
    return reason;
  // A missing key or a value of another type reads as an empty string, so a damaged entry does not
  // throw here.
  auto text = [&](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (auto kind = valueOf(networkNames, text("network"))) {
    // Likewise 0 for what is missing or not an integer: a status stored as the string "401" reads
    // as 0.
    auto integer = [&](const char* key) -> int64_t {
      auto it = json.find(key);
      return it != json.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
    };
    reason.network = NetworkError{*kind, text("text"), integer("code"), integer("status")};
  } else if (auto code = valueOf(transportNames, text("transport"))) {
    reason.transport = TransportError{*code, {}};
  } else {
    reason.other = text("text");
  }
  return reason;
}

} // namespace orv
