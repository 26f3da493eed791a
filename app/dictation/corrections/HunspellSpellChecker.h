#pragma once

#include "app/dictation/corrections/SpellChecker.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

class Hunspell;

namespace orv {

struct SpellingModuleTable;

// A spell checker on a Hunspell dictionary (an .aff and a .dic file). Hunspell is in the module
// "spelling", opened by the first checker made.
class HunspellSpellChecker : public SpellChecker {
public:
  // Throws FeatureModuleError when the module cannot be opened.
  HunspellSpellChecker(const std::filesystem::path& affix, const std::filesystem::path& dictionary,
                       std::string language);
  ~HunspellSpellChecker() override;

  // The dictionary of the user's language ($LC_ALL, $LC_MESSAGES, $LANG, then en_US) from the
  // system's Hunspell folders; none when no dictionary is installed, or the module cannot be
  // opened (its error logged).
  static std::unique_ptr<HunspellSpellChecker> forUserLanguage();

  bool isMisspelled(const std::string& text) override;
  std::string language() const override { return language_; }
  std::vector<std::string> guesses(const std::string& word, const std::string& language) override;

private:
  std::string toDictionary(const std::string& utf8) const;
  std::string fromDictionary(const std::string& text) const;

  struct Close {
    const SpellingModuleTable* module;
    void operator()(Hunspell* hunspell) const;
  };
  const SpellingModuleTable& module_;
  std::unique_ptr<Hunspell, Close> hunspell_;
  std::string encoding_;
  std::string language_;
  std::mutex mutex_;
};

} // namespace orv
