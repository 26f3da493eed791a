/*
 * Reduces a failure to a type name and an optional numeric code, then writes both as one trace
 * line. The exception_ptr overload of TracedError::of rethrows to find the type and hands the two
 * network kinds to their own overloads. Only a TransportError gets a code.
 */
#include "app/dictation/transcription/TracedError.h"

#include "base/CaseNamedError.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace orv {
namespace {

// "orv::Foo::Bar" -> "Bar".
std::string unqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into a string before free. On
  // failure the mangled name is used, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  size_t cut = name.rfind("::");
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace

int64_t urlLoadingErrorCode(TransportError::Code code) {
  switch (code) {
  case TransportError::Code::cancelled:
    return -999;
  case TransportError::Code::timedOut:
    return -1001;
  case TransportError::Code::unsupportedURL:
    return -1002;
  case TransportError::Code::cannotFindHost:
    return -1003;
  case TransportError::Code::cannotConnectToHost:
    return -1004;
  case TransportError::Code::networkConnectionLost:
    return -1005;
  case TransportError::Code::secureConnectionFailed:
    return -1200;
  case TransportError::Code::other:
    return -1;
  }
  return -1;
}

TracedError TracedError::of(const TransportError& error) {
  return {"URLError", urlLoadingErrorCode(error.code)};
}

TracedError TracedError::of(const NetworkError&) {
  return {"NetworkError", std::nullopt};
}

// The pointer must hold an exception, since rethrowing a null one is undefined. The first matching
// handler wins, so the specific types have to stand before std::exception.
TracedError TracedError::of(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TransportError& e) {
    return of(e);
  } catch (const NetworkError& e) {
    return of(e);
  } catch (const CaseNamedError& e) {
    return {e.errorTypeName(), std::nullopt};
  } catch (const std::exception& e) {
    // For a polymorphic type, typeid on a reference gives the thrown object's own class, not
    // std::exception.
    return {unqualifiedTypeName(typeid(e)), std::nullopt};
  } catch (...) {
    return {"Error", std::nullopt};
  }
}

void traceRequestFailure(const std::string& label, const TracedError& error, TraceLog& log) {
  std::string line = log.timestamp() + " " + label + " error=" + error.typeName;
  // With label "upload" and a timeout, the line ends in "upload error=URLError urlcode=-1001";
  // without a code the last field is left out.
  if (error.urlCode)
    line += " urlcode=" + std::to_string(*error.urlCode);
  log.append(line + "\n");
}

} // namespace orv
