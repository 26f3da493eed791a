#pragma once

#include <string>

namespace orv {

// An error that can name itself in reason tags ("error:TranscriptionError.noModel"). Enumeration
// errors give their case's own description (associated values in parentheses may follow the
// case name); other errors give an empty description.
class CaseNamedError {
public:
  virtual ~CaseNamedError() = default;
  // The type's name without namespace.
  virtual std::string errorTypeName() const = 0;
  virtual std::string errorCaseDescription() const { return {}; }
};

} // namespace orv
