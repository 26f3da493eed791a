/*
 * Gives each refusal code its wording, as a clause without capital or full stop because
 * BackendBaseURL::current() sets it inside a sentence.
 */
#include "app/backend/BackendURLRefusal.h"

namespace orv {

std::string BackendURLRefusal::description() const {
  switch (code) {
  case Code::notAnAddress:
    return "it is not an http:// or https:// address";
  case Code::plainHttpToRemote:
    return "plain http:// is only for this computer (localhost, 127.0.0.0/8, ::1); use https://";
  case Code::queryOrFragment:
    return "a base address cannot carry a query (?) or a fragment (#)";
  case Code::carriesCredentials:
    return "the address carries a user name or password";
  }
  // Reached only by a value outside the enumerators.
  return "it is not a usable address";
}

} // namespace orv
