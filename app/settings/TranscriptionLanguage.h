#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One language the user may speak when recording; `code` is what "transcriptionLanguage"
// stores. The flag travels with the entry but the pickers do not show it.
struct TranscriptionLanguage {
  std::string code;
  std::string name;
  std::string flag;
  std::optional<std::string> variant;

  // The fixed table, in the pickers' order.
  static const std::vector<TranscriptionLanguage>& all();
  // The entries whose name, code or variant contains the search text (lower-cased, trimmed of
  // spaces and tabs), in table order; all of them for an empty search.
  static std::vector<TranscriptionLanguage> filtered(const std::string& search);
  // The name shown for a stored code: the table's name, else the code itself.
  static std::string displayName(const std::string& code);
  // The language button's accessibility value: the name with ", " and the variant when there
  // is one; the code when no entry has it.
  static std::string accessibilityValue(const std::string& code);
};

} // namespace orv
