#pragma once

#include "base/CaseNamedError.h"

#include <exception>
#include <string>
#include <type_traits>

namespace orv {

// How a failure is named in reason tags: "Type.case" for an enumeration error (its associated
// values left out), "Type" for any other error. The type is the error's dynamic type without
// namespace.
std::string errorCaseName(const CaseNamedError& error);
std::string errorCaseName(const std::exception& error);
std::string errorCaseName(const std::exception_ptr& error);

// An exception that also names its case.
template <class E>
requires std::is_base_of_v<CaseNamedError, E> && std::is_base_of_v<std::exception, E> std::string
errorCaseName(const E& error) {
  return errorCaseName(static_cast<const CaseNamedError&>(error));
}

} // namespace orv
