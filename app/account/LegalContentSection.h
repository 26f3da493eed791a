#pragma once

#include "app/account/LegalItem.h"

#include <string>
#include <vector>

namespace orv {

// A numbered section of a legal document ("2. Accounts") and its paragraphs in order.
struct LegalContentSection {
  std::string title;
  std::vector<LegalItem> items;
  bool operator==(const LegalContentSection&) const = default;
};

} // namespace orv
