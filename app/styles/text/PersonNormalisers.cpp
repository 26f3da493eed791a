/*
 * Repairs the wording of a rewritten message against two kinds of evidence. expandTextSpeak,
 * filterEmojis and prefersAmpersand go by the person's samples or habits, while
 * restoreApostrophes, stripAcknowledgement and restoreClauseCommas compare the rewrite with the
 * dictated body. The functions keep no state between calls beyond constant lists and compiled
 * patterns, and hand back new text. Where a pattern is built from words of the body, those words
 * are escaped first, and a pattern that fails to compile or run leaves the text as it stood before
 * that step.
 */
#include "app/styles/text/PersonNormalisers.h"

#include "app/dictation/text/WordTokens.h"
#include "app/styles/text/PersonOpeners.h"
#include "app/styles/text/StyleText.h"
#include "base/Graphemes.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using namespace StyleText;

// Upper-cases one byte, which is enough for the plain ASCII entries of textSpeakPairs.
std::string capitalised(const std::string& word) {
  return word.empty() ? word : std::string(1, char(std::toupper(word[0]))) + word.substr(1);
}

// A pattern made from outside text, under the shared step limit; nothing when it does not
// compile. Its words are made case-insensitive with "(?i:...)" where they stand, which leaves
// the character classes around them to compile without case closure (costly for \p{L}).
std::optional<IcuRegex> bodyPattern(const std::string& pattern) {
  auto regex = IcuRegex::tryCompile(pattern);
  if (!regex)
    return std::nullopt;
  return regex->withStepLimit(IcuRegex::takeTermStepLimit);
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& textSpeakPairs() {
  static const std::vector<std::pair<std::string, std::string>> pairs{
      {"u", "you"}, {"ur", "your"}, {"pls", "please"}, {"thx", "thanks"}, {"tmrw", "tomorrow"}};
  return pairs;
}

// Compared with a contraction that has lost its apostrophe: "we'll" becomes "well", which is
// listed, so a "well" in the rewrite is never turned into "we'll".
const std::vector<std::string>& contractionExclusions() {
  static const std::vector<std::string> words{"were",  "well", "ill", "shed", "hell", "wed", "lets",
                                              "shell", "hed",  "id",  "whos", "wont", "cant"};
  return words;
}

const std::vector<std::string>& clauseStartWords() {
  static const std::vector<std::string> words{
      "i",   "he", "she",  "they", "we",  "you",  "it's", "its",     "also",   "can", "could",
      "are", "do", "what", "i've", "i'm", "i'll", "i'd",  "there's", "that's", "but"};
  return words;
}

std::string expandTextSpeak(std::string_view text, const std::vector<std::string>& samples) {
  std::unordered_set<std::string> words;
  for (const auto& sample : samples)
    for (auto& w : wordTokens(sample))
      words.insert(std::move(w));
  std::string out(text);
  // The pair patterns further down refuse a word with a straight apostrophe after it, so "u're"
  // and "u'll" are written out here, as "you're" and "you'll".
  if (!words.count("u") && !words.count("ure")) {
    static const IcuRegex lower = IcuRegex::compile("(?<![\\w'])u(?=['\u2019](?:re|ll|ve|d)\\b)");
    static const IcuRegex upper = IcuRegex::compile("(?<![\\w'])U(?=['\u2019](?:re|ll|ve|d)\\b)");
    out = upper.replaceAll(lower.replaceAll(out, "you"), "You");
  }
  // Per pair: the short form and its capitalised form, each with its long form.
  struct Expansion {
    IcuRegex pattern;
    std::string replacement;
  };
  // Built once, in the order of textSpeakPairs, because the loop below uses the same index for
  // both lists. The second form of each pair keeps a leading capital: "Thx" gives "Thanks".
  static const std::vector<std::vector<Expansion>> expansions = [] {
    std::vector<std::vector<Expansion>> list;
    for (const auto& [shortForm, longForm] : textSpeakPairs()) {
      std::vector<Expansion> forms;
      for (const auto& [from, to] : {std::pair(shortForm, longForm),
                                     std::pair(capitalised(shortForm), capitalised(longForm))})
        forms.push_back(
            {IcuRegex::compile("(?<![\\w'])" + from + "(?![\\w'])"), IcuRegex::escapeTemplate(to)});
      list.push_back(std::move(forms));
    }
    return list;
  }();
  for (size_t i = 0; i < textSpeakPairs().size(); ++i) {
    // Each pair is judged alone: samples with "thx" keep that form, while "pls" is still written
    // out if they never use it.
    if (words.count(textSpeakPairs()[i].first))
      continue;
    for (const auto& form : expansions[i])
      out = form.pattern.replaceAll(out, form.replacement);
  }
  return out;
}

// Takes each contraction of the body, looks for the same letters without the apostrophe in the
// rewrite and puts the mark back at the same position. For "don't" the position is 3, so "Dont" is
// split into "Don" and "t" and becomes "Don't", with the rewrite's own capitals.
std::string restoreApostrophes(std::string_view text, std::string_view body) {
  static const IcuRegex contraction = IcuRegex::compile("\\b[A-Za-z]+['\u2019][A-Za-z]+\\b");
  std::string out(text);
  std::set<std::string> handled;
  for (const auto& match : contraction.findAll(body)) {
    const std::string spelled = replacing(match.matched(body), "\u2019", "'");
    const size_t apostrophe = spelled.find('\'');
    const std::string bare = spelled.substr(0, apostrophe) + spelled.substr(apostrophe + 1);
    const std::string key = lowered(bare);
    if (bare.size() < 3 || handled.count(key) || listContains(contractionExclusions(), key))
      continue;
    handled.insert(key);
    std::string pattern = "(?<![\\w'])(?i:" + IcuRegex::escape(bare) + ")(?![\\w'])";
    // "its" is also a possessive, so it changes only before words that suggest "it is" or "it
    // has": "its going well" gets the apostrophe, "its colour" does not.
    if (key == "its")
      pattern += "(?=\\s+(?i:the|a|an|not|been|looking|all|just|going|getting|so|really|fine|"
                 "good|done|ok|okay|live|up|down|working)\\b)";
    auto regex = bodyPattern(pattern);
    if (!regex)
      continue;
    bool failed = false;
    std::string replaced = regex->replaceAll(
        out,
        [&](const RegexMatch& hit, std::string_view in) {
          const std::string_view word = hit.matched(in);
          const std::string_view head = Graphemes::prefix(word, apostrophe);
          return std::string(head) + "'" + std::string(word.substr(head.size()));
        },
        &failed);
    // A failed replacement is thrown away whole, so out never holds a half-finished result.
    if (!failed)
      out = std::move(replaced);
  }
  return out;
}

std::string stripAcknowledgement(std::string_view line, std::string_view body) {
  static const IcuRegex pattern = IcuRegex::compile(
      "^(sure thing|sure|of course|certainly|absolutely|no problem|no worries|okay|ok|will do|"
      "got it)[.!,]+\\s*",
      IcuRegex::caseInsensitive);
  auto match = pattern.firstMatch(line);
  if (!match)
    return std::string(line);
  const std::string said = lowered(match->group(line, 1));
  if (lowered(trimBlanks(body)).starts_with(said))
    return std::string(line);
  return capitaliseFirst(trimBlanks(line.substr(match->range.end)));
}

std::string filterEmojis(std::string_view text, const PersonStyleHabits& habits) {
  std::set<std::string> own;
  for (const auto& e : habits.emojis)
    own.insert(canonical(e));
  std::string out;
  for (auto c : Graphemes::split(text)) {
    if (!PersonStyleHabits::isEmoji(c)) {
      out.append(c);
      continue;
    }
    const std::string form = canonical(c);
    // An emoji in the person's own set passes unchanged; otherwise a variant with the same base
    // replaces it, and one with neither is dropped.
    if (own.count(form)) {
      out.append(c);
      continue;
    }
    auto variant = habits.emojiVariants.find(PersonStyleHabits::emojiBase(form));
    if (variant != habits.emojiVariants.end()) {
      out.append(variant->second);
      continue;
    }
    // The blanks before a dropped emoji go too, so "Great 🎉 news" becomes "Great news" with one
    // space.
    while (!out.empty() && out.back() == ' ')
      out.pop_back();
  }
  std::string result;
  size_t start = 0;
  // Trims closing blanks from each line, including those left after a dropped emoji. The test is
  // <= so that an empty last line after a final line feed is visited and the line feed survives.
  while (start <= out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos)
      end = out.size();
    std::string_view line = std::string_view(out).substr(start, end - start);
    while (!line.empty() && line.back() == ' ')
      line.remove_suffix(1);
    if (start)
      result += '\n';
    result.append(line);
    start = end + 1;
  }
  return result;
}

bool prefersAmpersand(const PersonStyleHabits& habits, const std::vector<std::string>& samples) {
  if (!habits.usesAmpersand)
    return false;
  std::string joined;
  for (size_t i = 0; i < samples.size(); ++i)
    joined += (i ? "\n" : "") + samples[i];
  joined = lowered(joined);
  const long a = long(occurrences(joined, " & ")) + 1;
  const long n = long(occurrences(joined, " and ")) + 1;
  // Both counts are one too high, so this asks for at least two " & " and at least four for each "
  // and ". With one " and ", four " & " give 5 > 4 and pass; three give 4 > 4 and fail.
  return a >= 3 && a > 4 * n - 4;
}

std::string restoreClauseCommas(std::string_view text, std::string_view body) {
  static const IcuRegex clause =
      IcuRegex::compile("[,.;!?]\\s+(?:and\\s+)?([\\p{L}']+\\s+[\\p{L}']+)");
  std::string out(text);
  // A group met again finds nothing new: its earlier pass left a comma before every match.
  std::set<std::string> done;
  for (const auto& match : clause.findAll(body)) {
    const std::string_view group = match.group(body, 1);
    const std::string first = replacing(lowered(group.substr(0, group.find(' '))), "\u2019", "'");
    if (!listContains(clauseStartWords(), first) || !done.insert(std::string(group)).second)
      continue;
    // The lookbehind wants a letter, number or "%" right before the space, so a place that already
    // has punctuation gets no second mark. The space and any "and" or "&" are captured and written
    // back after the comma.
    auto regex = bodyPattern(
        "(?<=[\\p{L}\\p{N}%])( (?i:and |& )?)(?=(?i:" + IcuRegex::escape(group) + ")\\b)");
    if (!regex)
      continue;
    bool failed = false;
    std::string replaced = regex->replaceAll(out, ",$1", &failed);
    if (!failed)
      out = std::move(replaced);
  }
  return out;
}

} // namespace orv::OnDeviceStyler
