// The entry point of the module "spelling" (app/dictation/corrections/SpellingModuleTable.h).
#include "app/dictation/corrections/SpellingModuleTable.h"

#include <hunspell/hunspell.hxx>

namespace {

// Creation and deletion sit side by side so that a Hunspell object is freed by the module that
// allocated it.
const orv::SpellingModuleTable spellingTable{
    [](const char* affix, const char* dictionary) { return new Hunspell(affix, dictionary); },
    [](Hunspell* hunspell) { delete hunspell; },
    [](Hunspell& hunspell) { return std::string(hunspell.get_dict_encoding()); },
    [](Hunspell& hunspell, const std::string& word) { return hunspell.spell(word); },
    [](Hunspell& hunspell, const std::string& word) { return hunspell.suggest(word); },
};

} // namespace

// C linkage and default visibility keep the symbol findable by its plain name. The table is
// static, so callers must not free it.
extern "C" __attribute__((visibility("default"))) const void* orvSpellingModule() {
  return &spellingTable;
}
