#include "app/dictation/text/GazetteerNameTagger.h"

#include "app/dictation/text/NameGazetteer.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <optional>
#include <string>

namespace orv {
namespace {

struct Token {
  TextRange range;
  std::string lower;   // lower-cased, a possessive "'s" dropped
  bool capitalised;    // first character upper-case
  bool startsSentence; // first of the text, or after . ? ! : or a line break
  bool afterBlank;     // only blanks between it and the token before
};

std::vector<Token> tokensOf(std::string_view text) {
  std::vector<Token> out;
  std::size_t previousEnd = 0;
  for (const TextRange& range : OnDeviceStyler::letterNumberRuns(text)) {
    auto raw = text.substr(range.begin, range.length());
    Token t;
    t.range = range;
    t.lower = TextFolding::lowercased(raw);
    for (std::string_view possessive : {"'s", "\u2019s"})
      if (t.lower.size() > possessive.size() && t.lower.ends_with(possessive))
        t.lower.resize(t.lower.size() - possessive.size());
    t.capitalised = CharacterClass::isUppercase(Graphemes::prefix(raw, 1));
    auto gap = text.substr(previousEnd, range.begin - previousEnd);
    t.startsSentence = out.empty() || gap.find_first_of(".?!:\n") != std::string_view::npos;
    t.afterBlank =
        !out.empty() && !gap.empty() && gap.find_first_not_of(' ') == std::string_view::npos;
    previousEnd = range.end;
    out.push_back(std::move(t));
  }
  return out;
}

} // namespace

const NameTagger& NameTagger::shared() {
  static const GazetteerNameTagger tagger;
  return tagger;
}

std::vector<NameTagger::Name> GazetteerNameTagger::names(std::string_view text) const {
  const auto tokens = tokensOf(text);
  std::vector<std::optional<Kind>> kinds(tokens.size());
  std::vector<std::string_view> lowers;
  lowers.reserve(tokens.size());
  for (const auto& t : tokens)
    lowers.push_back(t.lower);

  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& t = tokens[i];
    if (!t.capitalised || kinds[i])
      continue;
    if (std::size_t n = NameGazetteer::placeLength(&lowers[i], lowers.size() - i)) {
      for (std::size_t k = i; k < i + n; ++k)
        kinds[k] = Kind::placeName;
      i += n - 1;
      continue;
    }
    const bool next = i + 1 < tokens.size() && tokens[i + 1].afterBlank;
    if (next && NameGazetteer::isCompanySuffix(tokens[i + 1].lower) && tokens[i + 1].capitalised) {
      kinds[i] = kinds[i + 1] = Kind::organizationName;
      continue;
    }
    const bool afterTitle = i > 0 && NameGazetteer::isTitle(tokens[i - 1].lower) &&
                            tokens[i - 1].capitalised && !tokens[i].startsSentence;
    const bool afterName = i > 0 && kinds[i - 1] == Kind::personalName && t.afterBlank;
    bool person = afterTitle || afterName;
    if (!person && NameGazetteer::isGivenName(t.lower)) {
      const bool surnameFollows = next && tokens[i + 1].capitalised &&
                                  !NameGazetteer::isCommonWord(tokens[i + 1].lower) &&
                                  !NameGazetteer::isCompanySuffix(tokens[i + 1].lower);
      person = !NameGazetteer::isCommonWord(t.lower) || !t.startsSentence || surnameFollows;
    }
    if (person)
      kinds[i] = Kind::personalName;
  }

  std::vector<Name> out;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (kinds[i])
      out.push_back(Name{tokens[i].range, *kinds[i]});
  return out;
}

} // namespace orv
