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
  bool capitalised;    // first character upper-case
  bool startsSentence; // first of the text, or after . ? ! : or a line break
  bool afterBlank;     // only blanks between it and the token before
};

// The gap between two tokens holds a sentence end, a colon or a line break.
bool holdsSentenceMark(std::string_view gap) {
  for (char c : gap)
    if (c == '.' || c == '?' || c == '!' || c == ':' || c == '\n')
      return true;
  return false;
}

std::vector<Token> tokensOf(std::string_view text) {
  std::vector<Token> out;
  std::size_t previousEnd = 0;
  for (const TextRange& range : OnDeviceStyler::letterNumberRuns(text)) {
    auto raw = text.substr(range.begin, range.length());
    Token t;
    t.range = range;
    t.capitalised = CharacterClass::isUppercase(Graphemes::prefix(raw, 1));
    auto gap = text.substr(previousEnd, range.begin - previousEnd);
    t.startsSentence = out.empty() || holdsSentenceMark(gap);
    t.afterBlank =
        !out.empty() && !gap.empty() && gap.find_first_not_of(' ') == std::string_view::npos;
    previousEnd = range.end;
    out.push_back(t);
  }
  return out;
}

// The tokens' words lower-cased, a possessive "'s" dropped; read only for the tokens the rules
// look at (those around a capitalised one).
class LowerWords {
public:
  LowerWords(std::string_view text, const std::vector<Token>& tokens)
      : text_(text), tokens_(tokens), words_(tokens.size()), read_(tokens.size(), false) {}

  const std::string& at(std::size_t i) {
    if (!read_[i]) {
      std::string lower =
          TextFolding::lowercased(text_.substr(tokens_[i].range.begin, tokens_[i].range.length()));
      for (std::string_view possessive : {"'s", "\u2019s"})
        if (lower.size() > possessive.size() && lower.ends_with(possessive))
          lower.resize(lower.size() - possessive.size());
      words_[i] = std::move(lower);
      read_[i] = true;
    }
    return words_[i];
  }
  // Views of the words from `i` on, at most `count` of them.
  std::vector<std::string_view> from(std::size_t i, std::size_t count) {
    std::vector<std::string_view> out;
    for (std::size_t k = i; k < tokens_.size() && k < i + count; ++k)
      out.push_back(at(k));
    return out;
  }

private:
  std::string_view text_;
  const std::vector<Token>& tokens_;
  std::vector<std::string> words_;
  std::vector<bool> read_;
};

} // namespace

const NameTagger& NameTagger::shared() {
  static const GazetteerNameTagger tagger;
  return tagger;
}

std::vector<NameTagger::Name> GazetteerNameTagger::names(std::string_view text) const {
  const auto tokens = tokensOf(text);
  std::vector<std::optional<Kind>> kinds(tokens.size());
  LowerWords lowers(text, tokens);

  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& t = tokens[i];
    if (!t.capitalised || kinds[i])
      continue;
    // The longest place has four words; most words can only be a place alone.
    const auto following = lowers.from(i, NameGazetteer::mayStartLongerPlace(lowers.at(i)) ? 4 : 1);
    if (std::size_t n = NameGazetteer::placeLength(following.data(), following.size())) {
      for (std::size_t k = i; k < i + n; ++k)
        kinds[k] = Kind::placeName;
      i += n - 1;
      continue;
    }
    const bool next = i + 1 < tokens.size() && tokens[i + 1].afterBlank;
    if (next && tokens[i + 1].capitalised && NameGazetteer::isCompanySuffix(lowers.at(i + 1))) {
      kinds[i] = kinds[i + 1] = Kind::organizationName;
      continue;
    }
    const bool afterTitle = i > 0 && tokens[i - 1].capitalised && !tokens[i].startsSentence &&
                            NameGazetteer::isTitle(lowers.at(i - 1));
    const bool afterName = i > 0 && kinds[i - 1] == Kind::personalName && t.afterBlank;
    bool person = afterTitle || afterName;
    if (!person && NameGazetteer::isGivenName(lowers.at(i))) {
      const bool surnameFollows = next && tokens[i + 1].capitalised &&
                                  !NameGazetteer::isCommonWord(lowers.at(i + 1)) &&
                                  !NameGazetteer::isCompanySuffix(lowers.at(i + 1));
      person = !NameGazetteer::isCommonWord(lowers.at(i)) || !t.startsSentence || surnameFollows;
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
