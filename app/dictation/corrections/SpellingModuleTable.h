#pragma once

#include <string>
#include <vector>

class Hunspell;

namespace orv {

// What the module "spelling" offers (base/FeatureModule.h): Hunspell's dictionaries, which the
// program does not link.
struct SpellingModuleTable {
  Hunspell* (*open)(const char* affix, const char* dictionary);
  void (*close)(Hunspell* hunspell);
  std::string (*encoding)(Hunspell& hunspell);
  bool (*spell)(Hunspell& hunspell, const std::string& word);
  std::vector<std::string> (*suggest)(Hunspell& hunspell, const std::string& word);
};

inline constexpr const char* spellingModuleName = "spelling";
inline constexpr const char* spellingModuleEntry = "orvSpellingModule";

} // namespace orv
