#pragma once

#include <exception>

namespace orv {

// True when a failed backend request is worth one more try: the backend answered with a server
// error, or the transport failed in a way that usually passes (time-out, dropped or refused
// connection, name lookup, TLS set-up). Every other error, cancellation included, is lasting.
bool isTransientNetworkError(const std::exception_ptr& error);

} // namespace orv
