#include "app/backend/BackendAddress.h"

#ifndef ORV_BACKEND_BASE_URL
#define ORV_BACKEND_BASE_URL "http://127.0.0.1:8787/functions/v1/orvindle-api"
#endif

namespace orv {

const std::string& BackendAddress::standard() {
  static const std::string base = ORV_BACKEND_BASE_URL;
  return base;
}

} // namespace orv
