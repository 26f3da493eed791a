/*
 * Finds a dictionary for the user's locale, opens it through the module's table of functions, and
 * answers spelling queries in UTF-8. Words are converted to the dictionary's own encoding on the
 * way in, and suggestions are converted back on the way out. The encoding is read once, at
 * construction, before any query needs it. One mutex guards the shared handle, so the two query
 * methods never use it at the same time.
 */
#include "app/dictation/corrections/HunspellSpellChecker.h"

#include "app/dictation/corrections/SpellingModuleTable.h"
#include "base/FeatureModule.h"
#include "base/UnicodeText.h"

#include <cstdlib>
#include <unicode/uchar.h>

namespace orv {
namespace {

bool isUtf8(const std::string& encoding) {
  return encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8" || encoding == "utf8";
}

// "en_AU.UTF-8" -> "en_AU"; "C" and "POSIX" name no language.
std::string languageOf(const char* locale) {
  // getenv gives null for an unset variable, and a std::string cannot be built from null.
  if (!locale)
    return "";
  std::string value(locale);
  // With no suffix, find_first_of returns npos and substr keeps the whole name. "de_DE@euro"
  // becomes "de_DE".
  value = value.substr(0, value.find_first_of(".@"));
  return value == "C" || value == "POSIX" ? "" : value;
}

} // namespace

// Members are initialised in declaration order, so module_ must stay ahead of hunspell_, whose
// opening and deleter both use it.
HunspellSpellChecker::HunspellSpellChecker(const std::filesystem::path& affix,
                                           const std::filesystem::path& dictionary,
                                           std::string language)
    : module_(FeatureModule::table<SpellingModuleTable>(spellingModuleName, spellingModuleEntry)),
      hunspell_(module_.open(affix.c_str(), dictionary.c_str()), Close{&module_}),
      language_(std::move(language)) {
  encoding_ = module_.encoding(*hunspell_);
}

void HunspellSpellChecker::Close::operator()(Hunspell* hunspell) const {
  module->close(hunspell);
}

// Destroying hunspell_ runs Close, which hands the handle back to the module that opened it.
HunspellSpellChecker::~HunspellSpellChecker() = default;

std::unique_ptr<HunspellSpellChecker> HunspellSpellChecker::forUserLanguage() {
  std::vector<std::string> languages;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto lang = languageOf(std::getenv(var)); !lang.empty())
      languages.push_back(lang);
  // Last in the list, so it is reached only when no language from the environment has both files
  // installed.
  languages.push_back("en_US");
  const std::filesystem::path folders[] = {"/usr/share/hunspell", "/usr/share/myspell",
                                           "/usr/share/myspell/dicts"};
  // Language outranks folder: every folder is searched for the first language before the second is
  // considered.
  for (const auto& lang : languages)
    for (const auto& folder : folders) {
      auto aff = folder / (lang + ".aff"), dic = folder / (lang + ".dic");
      // With an error code, a folder that cannot be examined counts as having no file instead of
      // throwing.
      std::error_code ec;
      if (std::filesystem::exists(aff, ec) && std::filesystem::exists(dic, ec)) {
        try {
          return std::make_unique<HunspellSpellChecker>(aff, dic, lang);
        } catch (const FeatureModuleError&) {
          // The failure concerns the module and not this dictionary, so the search ends here.
          return nullptr;
        }
      }
    }
  return nullptr;
}

std::string HunspellSpellChecker::toDictionary(const std::string& utf8) const {
  if (isUtf8(encoding_))
    return utf8;
  icu::UnicodeString text = UnicodeText::u16(utf8);
  // Allows four bytes per UTF-16 unit and one spare. The string is then cut to the length extract
  // reports, and a negative one gives an empty string.
  std::string out(size_t(text.length()) * 4 + 1, '\0');
  int32_t n = text.extract(0, text.length(), out.data(), uint32_t(out.size()), encoding_.c_str());
  out.resize(size_t(std::max(0, n)));
  return out;
}

std::string HunspellSpellChecker::fromDictionary(const std::string& text) const {
  if (isUtf8(encoding_))
    return text;
  return UnicodeText::u8(icu::UnicodeString(text.data(), int32_t(text.size()), encoding_.c_str()));
}

bool HunspellSpellChecker::isMisspelled(const std::string& text) {
  // Each alphanumeric run (apostrophes inside words kept) is one word to check.
  icu::UnicodeString s = UnicodeText::u16(text);
  std::lock_guard lock(mutex_);
  int32_t i = 0;
  while (i < s.length()) {
    if (!u_isalnum(s.char32At(i)) && u_charType(s.char32At(i)) != U_NON_SPACING_MARK) {
      i = s.moveIndex32(i, 1);
      continue;
    }
    int32_t start = i;
    // An apostrophe stays in the run only when a letter follows: "don't" is one word, while "dogs'
    // toys" is checked as "dogs" and "toys".
    while (i < s.length() &&
           (u_isalnum(s.char32At(i)) || u_charType(s.char32At(i)) == U_NON_SPACING_MARK ||
            (s.charAt(i) == '\'' && i + 1 < s.length() && u_isalpha(s.char32At(i + 1)))))
      i = s.moveIndex32(i, 1);
    if (!module_.spell(*hunspell_,
                       toDictionary(UnicodeText::u8(UnicodeText::substring(s, start, i)))))
      return true;
  }
  return false;
}

// The language argument is ignored: suggestions come from the dictionary this object opened.
std::vector<std::string> HunspellSpellChecker::guesses(const std::string& word,
                                                       const std::string&) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& guess : module_.suggest(*hunspell_, toDictionary(word)))
    out.push_back(fromDictionary(guess));
  return out;
}

} // namespace orv
