#include "app/backend/TransientNetworkError.h"

#include "app/backend/NetworkError.h"
#include "platform/http/TransportError.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// The transport failures that usually pass. curl reports a failed name lookup and an unknown
// host alike, so `cannotFindHost` stands for both; it has no "resource unavailable" of its own.
constexpr std::array transientTransportCodes{
    TransportError::Code::timedOut,
    TransportError::Code::networkConnectionLost,
    TransportError::Code::cannotConnectToHost,
    TransportError::Code::cannotFindHost,
    TransportError::Code::secureConnectionFailed,
};

} // namespace

bool isTransientNetworkError(const std::exception_ptr& error) {
  if (!error)
    return false;
  try {
    std::rethrow_exception(error);
  } catch (const NetworkError& e) {
    return e.kind == NetworkError::Kind::serverError;
  } catch (const TransportError& e) {
    return std::find(transientTransportCodes.begin(), transientTransportCodes.end(), e.code) !=
           transientTransportCodes.end();
  } catch (...) {
    return false;
  }
}

} // namespace orv
