/*
 * Builds the short error names used in reason tags, such as "Type.case". An exception_ptr is
 * rethrown to get at its type, a std::exception is probed for CaseNamedError, and an error without
 * a case falls back to its demangled runtime type name.
 */
#include "app/dictation/text/ErrorCaseName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orv {
namespace {

std::string unqualified(std::string name) {
  // Drop template arguments first, then every enclosing namespace or class.
  auto angle = name.find('<');
  std::string head = angle == std::string::npos ? name : name.substr(0, angle);
  // Searching only the part before '<' keeps a "::" inside template arguments from being taken for
  // the type's own qualifier.
  auto colons = head.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string dynamicTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free; on failure
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return unqualified(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace

std::string errorCaseName(const CaseNamedError& error) {
  std::string type = error.errorTypeName();
  std::string description = error.errorCaseDescription();
  // Cuts the associated values: "timeout(3)" gives "timeout", and a description without a
  // parenthesis stays whole.
  std::string caseName = description.substr(0, description.find('('));
  return caseName.empty() ? type : type + "." + caseName;
}

std::string errorCaseName(const std::exception& error) {
  if (const auto* named = dynamic_cast<const CaseNamedError*>(&error))
    return errorCaseName(*named);
  return dynamicTypeName(typeid(error));
}

std::string errorCaseName(const std::exception_ptr& error) {
  if (!error)
    return "Error";
  try {
    std::rethrow_exception(error);
  } catch (const CaseNamedError& e) {
    return errorCaseName(e);
  } catch (const std::exception& e) {
    return errorCaseName(e);
  } catch (...) {
    return "Error";
  }
}

} // namespace orv
