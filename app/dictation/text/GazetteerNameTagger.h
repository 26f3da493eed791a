#pragma once

#include "app/dictation/text/NameTagger.h"

namespace orv {

// Tags names from word lists and context, never from capitals alone:
// - a capitalised word that is a known given name is a personal name; a given name that is also a
//   common word ("Will", "May", "Grace") only in context: inside a sentence, after a title, or
//   before a capitalised surname;
// - a capitalised word right after a tagged given name or after a title ("Dr", "Mrs") is a
//   personal name (a surname);
// - capitalised words that spell a known place ("Paris", "New York") are place names;
// - capitalised words before a company suffix ("Acme Ltd") are an organisation's name.
class GazetteerNameTagger final : public NameTagger {
public:
  std::vector<Name> names(std::string_view text) const override;
};

} // namespace orv
