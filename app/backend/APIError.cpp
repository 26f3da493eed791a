#include "app/backend/APIError.h"

namespace orv {

std::string APIError::description() const {
  if (error)
    return *error;
  if (message)
    return *message;
  return "An unknown error occurred";
}

} // namespace orv
