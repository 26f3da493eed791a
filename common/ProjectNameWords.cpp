#include "common/ProjectNameWords.h"

#include "base/CharacterClass.h"
#include "base/IcuRegex.h"

namespace orv {

std::vector<std::string> ProjectNameWords::split(std::string_view name) {
  // A run of capitals before a capitalised word, then a lower-case letter or digit before a
  // capital.
  static const IcuRegex capitalRun = IcuRegex::compile("([A-Z]+)([A-Z][a-z])");
  static const IcuRegex caseChange = IcuRegex::compile("([a-z0-9])([A-Z])");
  const std::string spaced = caseChange.replaceAll(capitalRun.replaceAll(name, "$1 $2"), "$1 $2");
  std::vector<std::string> out;
  std::string word;
  for (size_t offset = 0; offset < spaced.size();) {
    size_t start = offset;
    if (CharacterClass::isAlphanumeric(CharacterClass::decode(spaced, offset))) {
      word.append(spaced, start, offset - start);
    } else if (!word.empty()) {
      out.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty())
    out.push_back(std::move(word));
  return out;
}

} // namespace orv
