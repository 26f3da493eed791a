#pragma once

#include "base/TextRange.h"

#include <string_view>
#include <vector>

namespace orv {

// Finds the names in a text: people, places and organisations.
class NameTagger {
public:
  enum class Kind { personalName, placeName, organizationName };
  struct Name {
    TextRange range;
    Kind kind;
    bool operator==(const Name&) const = default;
  };

  virtual ~NameTagger() = default;
  // The tokens tagged as names, in text order; one entry per word.
  virtual std::vector<Name> names(std::string_view text) const = 0;

  // The tagger the styler uses: a gazetteer with context rules.
  static const NameTagger& shared();
};

} // namespace orv
