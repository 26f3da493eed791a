#pragma once

#include "app/account/LegalContentSection.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// A legal document as the legal sheets show it. The two built-in documents are made once, on
// first use; the operator's name, contact, registration and location lines in them are settings
// of the build (ORV_OPERATOR_*).
struct LegalDocument {
  std::string title;
  std::string version;
  std::string effectiveDate; // written out for reading: "9 September 2026"
  std::string lastUpdated;
  std::vector<std::string> intro;
  std::vector<LegalContentSection> sections;
  std::optional<std::string> footer;

  static const LegalDocument& terms();
  static const LegalDocument& privacy();
  bool operator==(const LegalDocument&) const = default;
};

} // namespace orv
