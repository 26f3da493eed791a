/*
 * Learns a person's writing habits from their text samples and sums them up as short display
 * chips. init hands a style's texts and name to learn, which cleans the samples, splits them into
 * lines and runs the Learner steps over one shared habits object. The order of those steps
 * matters, because later ones read the sign-off, the stock lines and the sample count that earlier
 * ones set. Most decisions are integer votes over samples, lines or matches, and mostCommon
 * settles which wording wins. The patterns, word lists and text operations further down serve the
 * steps, and body also works on a single text once the habits are known.
 */
#include "app/styles/text/PersonStyleHabits.h"

#include "app/styles/text/StyleText.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unordered_map>

namespace orv {
namespace {

using namespace StyleText;

// Counts texts by their canonical form and remembers how each was first written.
class Tally {
public:
  // The first spelling seen is the one kept; later equivalents only raise the count. The key may
  // be moved into written_ because try_emplace has already stored its own copy in counts_.
  void add(std::string_view text, int n = 1) {
    std::string key = canonical(text);
    auto [it, fresh] = counts_.try_emplace(key, 0);
    it->second += n;
    if (fresh)
      written_.emplace(std::move(key), std::string(text));
  }
  int count(std::string_view text) const {
    auto it = counts_.find(canonical(text));
    return it == counts_.end() ? 0 : it->second;
  }
  const std::map<std::string, int>& counts() const { return counts_; }
  // Throws when the key is unknown, so pass only keys taken from counts(), not raw text.
  const std::string& written(const std::string& key) const { return written_.at(key); }
  std::vector<std::string> ordered() const {
    std::vector<std::string> out;
    for (const auto& key : PersonStyleHabits::countOrder(counts_))
      out.push_back(written(key));
    return out;
  }

private:
  // Ordered by key on purpose: countOrder relies on this order to break ties, which makes the
  // result independent of the order of the samples.
  std::map<std::string, int> counts_;
  std::unordered_map<std::string, std::string> written_;
};

// Tries the text as given first and then its canonical form, so either may be the entry in the
// set.
bool containsEquivalent(const std::set<std::string>& set, std::string_view text) {
  return set.count(std::string(text)) || set.count(canonical(text));
}

bool isGreetingLine(std::string_view line) {
  // The word limit keeps out a long sentence that merely begins with a greeting word, such as one
  // that opens with "Morning" and runs on for a dozen words.
  return spaceWords(line).size() <= 8 && PersonStyleHabits::greetingPattern().matchesIn(line);
}

// Leading lines that are empty once trimmed of white space.
void dropLeadingEmpty(std::vector<std::string>& lines) {
  auto first = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return !trimBlanks(l).empty(); });
  // When no line has content, first is the end and the whole list is cleared.
  lines.erase(lines.begin(), first);
}

std::string loweredBare(std::string_view text) {
  return lowered(trimPunctuationAndBlanks(text));
}

// True for an empty text, so the caller has to rule that out itself, as signOff does.
bool allLetters(std::string_view text) {
  for (auto c : Graphemes::split(text))
    if (!CharacterClass::isLetter(c))
      return false;
  return true;
}

bool isWhitespaceOrEmoji(std::string_view character) {
  size_t at = 0;
  const char32_t c = CharacterClass::decode(character, at);
  // The position check means a blank counts only when it is the entire character, with no further
  // code point attached to it.
  return (at == character.size() && isBlank(c)) || PersonStyleHabits::isEmoji(character);
}

std::string lastCharacter(std::string_view text) {
  return std::string(Graphemes::suffix(text, 1));
}

std::string withoutLastCharacter(std::string_view text) {
  // Cuts a whole grapheme rather than a byte, so an emoji built from several code points goes in
  // one piece.
  return std::string(text.substr(0, text.size() - Graphemes::suffix(text, 1).size()));
}

bool startsWith(std::string_view text, std::string_view prefix) {
  // A text shorter than the prefix is no problem: substr clamps the length and the comparison then
  // fails.
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first, since the unsigned subtraction would wrap for a text shorter
  // than the suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// --- The learner's steps (each reads what earlier steps set) ---

struct Learner {
  std::vector<std::string> samples;
  // Runs parallel to samples: entry i holds the trimmed, non-empty lines of sample i, and is empty
  // when that sample is all blanks.
  std::vector<std::vector<std::string>> sampleLines;
  // Both are held in lower case, so whatever is compared with them is lowered first.
  std::string firstName, fullName;
  // The number of samples. learn returns early when there are none, so the steps can divide by it
  // and compare against it knowing it is at least 1.
  int T = 0;
  int K = 0; // samples of at least two lines
  std::string joinedLowered;
  PersonStyleHabits habits;

  void greetings() {
    std::vector<std::string> greetingLines, greetingWords;
    for (const auto& lines : sampleLines)
      if (!lines.empty() && isGreetingLine(lines.front())) {
        greetingLines.push_back(lines.front());
        greetingWords.push_back(std::string(PersonStyleHabits::greetingPattern()
                                                .firstMatch(lines.front())
                                                ->matched(lines.front())));
      }
    const int G = int(greetingLines.size());
    // Half the samples are enough: with 5 samples, 3 greetings set it and 2 do not. It is set
    // before the early return, so a person who never greets gets false.
    habits.greets = 2 * G >= T;
    habits.greetingWord = PersonStyleHabits::mostCommon(greetingWords);
    if (G == 0)
      return;
    std::vector<std::string> timeOfDay;
    for (const auto& line : greetingLines)
      if (PersonStyleHabits::timeOfDayPattern().matchesIn(line))
        timeOfDay.push_back(line);
    const int D = int(timeOfDay.size());
    habits.greetsWithTimeOfDay = 2 * D >= G;
    const int good = int(std::count_if(timeOfDay.begin(), timeOfDay.end(), [](const auto& l) {
      return startsWith(lowered(l), "good");
    }));
    // The floor of 1 matters when no greeting names a time of day: 0 >= 1 is false, whereas 0 >= 0
    // would claim a habit without evidence.
    habits.greetsWithGood = 2 * good >= std::max(D, 1);
    int found = 0, capitals = 0;
    for (const auto& line : timeOfDay)
      if (auto word = PersonStyleHabits::timeOfDayWord(line)) {
        ++found;
        capitals += CharacterClass::isUppercase(Graphemes::prefix(*word, 1)) ? 1 : 0;
      }
    // Needs a strict majority of capitals, unlike the votes above that accept half: 2 of 4 gives
    // false, 3 of 4 gives true, and nothing found gives false.
    habits.capitalisesTimeOfDay = found < 2 * capitals;
    std::vector<std::string> marks;
    // A greeting without a closing mark adds an empty string, so "no punctuation" competes in the
    // vote like any mark.
    for (const auto& line : greetingLines)
      marks.push_back(PersonStyleHabits::closingPunctuation(line));
    habits.greetingPunctuation = PersonStyleHabits::mostCommon(marks).value_or("!");
    // The shape comes from the first greeting with a time of day, if there is one, but ends in the
    // most common punctuation rather than that line's own.
    habits.greetingShape = PersonStyleHabits::shapeOfGreeting(
        D > 0 ? timeOfDay.front() : greetingLines.front(), habits.greetingPunctuation);
  }

  void emoji() {
    Tally count;
    std::map<std::string, Tally> variants;
    std::map<std::string, int> lineEnd;
    for (const auto& lines : sampleLines)
      for (const auto& line : lines) {
        const auto characters = Graphemes::split(line);
        for (size_t i = 0; i < characters.size(); ++i) {
          if (!PersonStyleHabits::isEmoji(characters[i]))
            continue;
          const std::string c = canonical(characters[i]);
          count.add(c);
          // Groups skin-tone and presentation variants under one base, so that the form the person
          // uses most can be chosen for each base below.
          variants[PersonStyleHabits::emojiBase(c)].add(c);
          // An emoji counts as ending the line when only blanks or other emoji follow it, so each
          // one in a closing run counts, not just the last.
          if (std::all_of(characters.begin() + std::ptrdiff_t(i) + 1, characters.end(),
                          isWhitespaceOrEmoji))
            lineEnd[c] += 1;
        }
      }
    habits.emojis = count.ordered();
    for (const auto& [base, forms] : variants)
      habits.emojiVariants[base] = forms.ordered().front();
    for (const auto& [c, n] : count.counts())
      if (2 * lineEnd[c] >= n)
        habits.lineEndEmojis.insert(c);
  }

  void pause() {
    std::vector<std::string> matches;
    for (const auto& sample : samples)
      for (const auto& m : PersonStyleHabits::pausePattern().findAll(sample))
        matches.emplace_back(m.matched(sample));
    const size_t M = matches.size();
    // A single pause is taken as a habit only while there are fewer than 4 samples; with more, one
    // occurrence is too little evidence.
    if (M >= 2 || (M == 1 && T < 4))
      habits.pause = PersonStyleHabits::mostCommon(matches);
  }

  void ampersand() {
    const int a = int(occurrences(joinedLowered, " & ")) + 1;
    const int n = int(occurrences(joinedLowered, " and ")) + 1;
    // Both counts are one higher than the real ones. Three or more ampersands decide for it and
    // none decides against it; with one or two, the test amounts to three times the ampersands
    // being at least the number of "and". One ampersand thus holds against 3 "and" but not 4.
    habits.usesAmpersand = a > 3 ? true : a < 2 ? false : 3 * a - 2 >= n;
  }

  void signOff() {
    std::vector<std::string> signOffs, names;
    for (const auto& lines : sampleLines) {
      if (lines.size() < 2)
        continue;
      // layout reads this count afterwards, so this step has to run before it.
      ++K;
      const std::string& lk = lines.back();
      const std::string last(trimPunctuationAndBlanks(lk));
      const std::string lastLowered = lowered(last);
      const std::string previous(trimBlanks(lines[lines.size() - 2]));
      const bool previousIsSignOff =
          containsEquivalent(PersonStyleHabits::signOffWords(), loweredBare(previous));
      // A plausible signed name is one word of at most 15 characters, letters only. It must also
      // start with a capital to count, which keeps a closing word like "soon" from being learnt as
      // a name.
      const bool nameLike = !last.empty() && last.find(' ') == std::string::npos &&
                            Graphemes::count(last) <= 15 && allLetters(last);
      bool Z = nameLike && CharacterClass::isUppercase(Graphemes::prefix(last, 1));
      const bool caseA = same(lastLowered, firstName) || same(lastLowered, fullName);
      // The last line stands as a signature if it is the known name, or a capitalised word under a
      // recognised sign-off. Failing both, the sign-off and name may share a line: "Cheers Sam"
      // yields "Cheers", cut from the original line by character count to keep its capitals.
      if (!caseA && !(Z && previousIsSignOff)) {
        if (auto w = PersonStyleHabits::signOffBeforeName(lastLowered, firstName, fullName))
          signOffs.emplace_back(Graphemes::prefix(lk, Graphemes::count(*w)));
        continue;
      }
      // Above the person's own name, a line of up to three words is accepted even if it is not in
      // the sign-off list, so personal closings can be learnt. "Cheers" over "Sam" records both
      // the sign-off and the name.
      if (spaceWords(previous).size() <= 3)
        signOffs.push_back(previous);
      if (Z)
        names.push_back(last);
    }
    const size_t S = signOffs.size(), N = names.size();
    if (S >= 2 || (S == 1 && T < 4))
      habits.signOff = PersonStyleHabits::mostCommon(signOffs);
    // A name must have been signed in at least half as many samples as gave a sign-off: 1 name
    // against 2 sign-offs passes, against 3 it does not.
    if (N >= 1 && 2 * N >= S)
      habits.signedName = PersonStyleHabits::mostCommon(names);
  }

  void stockLines() {
    Tally counted;
    for (const auto& lines : sampleLines) {
      std::set<std::string> seen;
      // Starts at the second line, so greetings and one-line samples never become stock lines.
      for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Counts a line once per sample, so the total is the number of samples that contain it and
        // repetition within one message proves nothing.
        if (!seen.insert(canonical(line)).second)
          continue;
        const size_t length = Graphemes::count(line);
        if (length < 6 || length > 60)
          continue;
        const std::string bare = loweredBare(line);
        // Names and sign-offs recur in nearly every message but are habits of their own. The check
        // needs habits.signOff, so signOff must have run already.
        if (same(bare, firstName) || same(bare, fullName) ||
            containsEquivalent(PersonStyleHabits::signOffWords(), bare) ||
            (habits.signOff && same(line, *habits.signOff)))
          continue;
        counted.add(line);
      }
    }
    const int needed = T < 10 ? 2 : 3;
    for (const auto& line : counted.ordered())
      if (counted.count(line) >= needed && habits.stockLines.size() < 3)
        habits.stockLines.push_back(line);
  }

  void openingLine() {
    int g = 0;
    std::vector<std::string> candidates;
    for (const auto& lines : sampleLines) {
      if (lines.size() < 3 || !isGreetingLine(lines.front()))
        continue;
      // Counts each greeted sample of three or more lines, even if its second line is then refused
      // as a candidate, because the share tested below is measured against all of them.
      ++g;
      const std::string& line = lines[1];
      if (Graphemes::count(line) <= 45 && spaceWords(line).size() <= 8 && !endsWith(line, "?"))
        candidates.push_back(line);
    }
    auto candidate = PersonStyleHabits::mostCommon(candidates);
    if (!candidate)
      return;
    const int occ = int(std::count_if(candidates.begin(), candidates.end(),
                                      [&](const auto& c) { return same(c, *candidate); }));
    bool rejected;
    // A line with "hope" or "trust" is accepted after one use unless it mentions a day, a digit, a
    // call or the like: "Hope you're well" passes, "Hope the meeting went well" needs a second
    // use. Other lines need two uses in any case.
    if (PersonStyleHabits::hopeOrTrustPattern().matchesIn(*candidate))
      rejected = occ < 2 && PersonStyleHabits::plannedEventPattern().matchesIn(*candidate);
    else
      rejected = occ < 2;
    // With enough evidence the line must also open at least a third of the greeted samples: 2 of 7
    // is refused since 6 < 7, while 3 of 7 stays.
    if (T >= 4 && g > 2 && 3 * occ < g)
      rejected = true;
    if (rejected)
      return;
    habits.openingLine = candidate;
    auto& stock = habits.stockLines;
    // Goes in front so that it outranks the other stock lines, for example in chips. The limit of
    // three is applied earlier, so this insertion can make a fourth.
    if (std::none_of(stock.begin(), stock.end(),
                     [&](const auto& s) { return same(s, *candidate); }))
      stock.insert(stock.begin(), *candidate);
  }

  void layout() {
    size_t L = 0, W = 0, B = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      L += sampleLines[i].size();
      W += whitespaceWords(samples[i]).size();
      // Looks at the raw sample because sampleLines has already dropped the blank lines.
      if (samples[i].find("\n\n") != std::string::npos)
        ++B;
    }
    // Requires many short lines: on average at least 2.5 per sample and at most 18 words each.
    // Four samples with 12 lines and 96 words give 3 and 8, which qualifies.
    habits.linePerThought =
        double(L) / double(T) >= 2.5 && double(W) / double(std::max<size_t>(L, 1)) <= 18;
    // Measured against samples of two or more lines only, as a one-line message has no place for a
    // blank line.
    habits.blankLineBetween = K >= 1 && 2 * B >= size_t(K);
    habits.ukSpelling = PersonStyleHabits::prefersUKSpelling(joinedLowered);
  }

  void bodyEmoji() {
    // Gives body every known form of the person's name, in lower case, so that a signature is not
    // mistaken for text.
    std::set<std::string> nameWords{firstName, fullName};
    if (habits.signedName)
      nameWords.insert(lowered(*habits.signedName));
    size_t E = 0, BL = 0;
    int X = 0, P = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      const std::string b = PersonStyleHabits::body(samples[i], habits, nameWords);
      // Emoji density is taken from the body alone, so a decorated greeting or sign-off does not
      // raise it. The punctuation count below uses all lines of the sample.
      for (const auto& line : PersonStyleHabits::lines(b)) {
        E += Graphemes::count(PersonStyleHabits::emojiCharacters(line));
        ++BL;
      }
      for (const auto& line : sampleLines[i]) {
        if (!PersonStyleHabits::isEmoji(lastCharacter(line)))
          continue;
        ++X;
        // Removes the rest of a closing emoji run too, so the character tested is the last one of
        // the text itself.
        const std::string r(
            trimBlanks(PersonStyleHabits::removingEmoji(withoutLastCharacter(line))));
        const std::string end = lastCharacter(r);
        // "See you! 🎉" counts, while text ending in two or more dots is a pause and not a full
        // stop.
        if ((end == "." || end == "!") && !endsWith(r, ".."))
          ++P;
      }
    }
    habits.bodyEmojisPerLine = BL == 0 ? 0 : double(E) / double(BL);
    // Needs more than half of the emoji-ended lines: 3 of 4 sets it, 2 of 4 does not, and no such
    // line leaves it false.
    habits.stopBeforeEmoji = X >= 1 && X < 2 * P;
  }
};

} // namespace

// --- Word lists and patterns ---

const IcuRegex& PersonStyleHabits::greetingPattern() {
  // Anchored at the start, with a word boundary at the end, so "Hi Sam" matches and "History" does
  // not. The matched part is just the greeting, which callers use as the greeting word.
  static const IcuRegex pattern = IcuRegex::compile(
      R"(^(good\s+(morning|afternoon|evening|day)|morning|afternoon|evening|hi|hey|hello|hiya|howdy|g'?day|kia ora|yo|dear)\b)",
      IcuRegex::caseInsensitive);
  return pattern;
}

const IcuRegex& PersonStyleHabits::timeOfDayPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(^(good\s+)?(morning|afternoon|evening|day)\b)", IcuRegex::caseInsensitive);
  return pattern;
}

const IcuRegex& PersonStyleHabits::pausePattern() {
  static const IcuRegex pattern = IcuRegex::compile("\\.{3,}|\u2026");
  return pattern;
}

const std::set<std::string>& PersonStyleHabits::signOffWords() {
  // Lower case and without punctuation; callers reduce a line to that form before looking it up.
  static const std::set<std::string> words{
      "best",         "cheers",       "thanks",       "thank you",  "regards",
      "kind regards", "best regards", "many thanks",  "ta",         "speak soon",
      "talk soon",    "warm regards", "all the best", "best wishes"};
  return words;
}

const std::vector<std::string>& PersonStyleHabits::timeOfDayWords() {
  static const std::vector<std::string> words{"morning", "afternoon", "evening", "day"};
  return words;
}

const std::vector<std::string>& PersonStyleHabits::ukSpellings() {
  static const std::vector<std::string> stems{
      "colour",     "favour",   "organise",  "realise",   "centre",    "apologise", "recognise",
      "travelled",  "cheque",   "programme", "neighbour", "behaviour", "honour",    "analyse",
      "prioritise", "finalise", "customise", "metre",     "mum"};
  return stems;
}

const std::vector<std::string>& PersonStyleHabits::usSpellings() {
  // Each entry is the counterpart of the UK stem at the same position, so keep the two lists
  // aligned when adding words.
  static const std::vector<std::string> stems{
      "color",      "favor",    "organize",  "realize",  "center",   "apologize", "recognize",
      "traveled",   "check",    "program",   "neighbor", "behavior", "honor",     "analyze",
      "prioritize", "finalize", "customize", "meter",    "mom"};
  return stems;
}

const IcuRegex& PersonStyleHabits::hopeOrTrustPattern() {
  static const IcuRegex pattern =
      IcuRegex::compile(R"(\b(hope|trust)\b)", IcuRegex::caseInsensitive);
  return pattern;
}

const IcuRegex& PersonStyleHabits::plannedEventPattern() {
  static const IcuRegex pattern = IcuRegex::compile(
      R"(\b(yesterday|today|tomorrow|tonight|last|next|monday|tuesday|wednesday|thursday|friday|saturday|sunday|call|meeting)\b|\d)",
      IcuRegex::caseInsensitive);
  return pattern;
}

// --- Shared text operations ---

std::vector<std::string> PersonStyleHabits::lines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    auto piece = trimBlanks(text.substr(start, end - start));
    if (!piece.empty())
      out.emplace_back(piece);
    // Steps past the newline, or past the end after the last piece, which is what finishes the
    // loop.
    start = end + 1;
  }
  return out;
}

bool PersonStyleHabits::isEmoji(std::string_view character) {
  if (character.empty())
    return false;
  size_t at = 0;
  const char32_t s = CharacterClass::decode(character, at);
  // Characters shown as emoji by default are accepted at once. The rest need a further code point:
  // the heart U+2764 counts with its variation selector but not alone. ASCII is excluded because
  // digits, "#" and "*" also carry the Emoji property, so keycaps are not emoji here.
  if (u_hasBinaryProperty(UChar32(s), UCHAR_EMOJI_PRESENTATION))
    return true;
  const bool severalScalars = at < character.size();
  const bool hexDigit = (s >= '0' && s <= '9') || (s >= 'a' && s <= 'f') || (s >= 'A' && s <= 'F');
  return u_hasBinaryProperty(UChar32(s), UCHAR_EMOJI) && severalScalars && s > 0x7F && !hexDigit;
}

std::string PersonStyleHabits::emojiBase(std::string_view text) {
  std::string out;
  size_t offset = 0;
  while (offset < text.size()) {
    const size_t start = offset;
    const char32_t c = CharacterClass::decode(text, offset);
    // Skips the five skin-tone modifiers and the emoji variation selector, so a thumbs-up in any
    // tone gives the same base as the plain one.
    if ((c >= 0x1F3FB && c <= 0x1F3FF) || c == 0xFE0F)
      continue;
    out.append(text.substr(start, offset - start));
  }
  return out;
}

std::string PersonStyleHabits::emojiCharacters(std::string_view text) {
  std::string out;
  for (auto c : Graphemes::split(text))
    if (isEmoji(c))
      out.append(c);
  return out;
}

std::string PersonStyleHabits::removingEmoji(std::string_view text) {
  std::string out;
  for (auto c : Graphemes::split(text))
    if (!isEmoji(c))
      out.append(c);
  return out;
}

std::vector<std::string> PersonStyleHabits::countOrder(const std::map<std::string, int>& counts) {
  std::vector<std::pair<std::string, int>> entries(counts.begin(), counts.end());
  // The map is already in text order; a stable sort by count keeps it among equals.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> out;
  for (auto& entry : entries)
    out.push_back(std::move(entry.first));
  return out;
}

std::optional<std::string> PersonStyleHabits::mostCommon(const std::vector<std::string>& texts) {
  if (texts.empty())
    return std::nullopt;
  Tally tally;
  for (const auto& text : texts)
    tally.add(text);
  // Returns the winner as it was first written. On a tie, the smaller canonical key wins, not the
  // earlier text.
  return tally.ordered().front();
}

std::string PersonStyleHabits::body(std::string_view text, const PersonStyleHabits& habits,
                                    const std::set<std::string>& nameWords) {
  std::vector<std::string> lines;
  const std::string unified = replacing(text, "\r\n", "\n");
  size_t start = 0;
  while (start <= unified.size()) {
    size_t end = unified.find('\n', start);
    if (end == std::string::npos)
      end = unified.size();
    std::string line = unified.substr(start, end - start);
    // Only trailing blanks go, so indentation survives; blank lines are kept as well, as they
    // separate paragraphs in the result.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  dropLeadingEmpty(lines);
  if (!lines.empty() && isGreetingLine(trimBlanks(lines.front()))) {
    lines.erase(lines.begin());
    dropLeadingEmpty(lines);
  }
  // Tested only after the greeting and the blank lines below it are gone, since the opening line
  // is expected directly beneath them.
  if (!lines.empty() && habits.openingLine &&
      same(trimBlanks(lines.front()), *habits.openingLine)) {
    lines.erase(lines.begin());
    dropLeadingEmpty(lines);
  }
  const std::string signedName = habits.signedName ? lowered(*habits.signedName) : std::string();
  const std::string signOff = habits.signOff ? loweredBare(*habits.signOff) : std::string();
  // Works upwards until a line has real content. With "jo" among the names, "Hi Sam", "Lunch at
  // one?", "Cheers", "Jo" becomes "Lunch at one?". A text that is only a greeting and a signature
  // ends up empty.
  while (!lines.empty()) {
    const std::string e = loweredBare(lines.back());
    const bool drop = e.empty() || containsEquivalent(nameWords, e) ||
                      (habits.signedName && same(e, signedName)) ||
                      (habits.signOff && same(e, signOff)) || containsEquivalent(signOffWords(), e);
    if (!drop)
      break;
    lines.pop_back();
  }
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i)
      joined += '\n';
    joined += lines[i];
  }
  return std::string(trimWhitespace(joined));
}

// --- The learner's steps ---

std::string PersonStyleHabits::closingPunctuation(std::string_view line) {
  const std::string last = lastCharacter(trimBlanks(line));
  return last == "!" || last == "," || last == "." ? last : std::string();
}

std::string PersonStyleHabits::shapeOfGreeting(std::string_view line,
                                               std::string_view punctuation) {
  auto match = greetingPattern().firstMatch(line);
  if (!match)
    return std::string(line);
  // Anything left after the greeting is reduced to a placeholder, so "Morning Sam" with "!"
  // becomes "Morning ...!" and a bare "Hi" becomes "Hi!".
  const std::string_view rest = trimPunctuation(trimBlanks(line.substr(match->range.end)));
  std::string shape(match->matched(line));
  if (!rest.empty())
    shape += " ...";
  shape += punctuation;
  return shape;
}

std::optional<std::string> PersonStyleHabits::timeOfDayWord(std::string_view line) {
  const auto& words = timeOfDayWords();
  for (auto piece : spaceWords(line))
    if (std::find(words.begin(), words.end(), lowered(trimPunctuation(piece))) != words.end())
      return std::string(piece);
  return std::nullopt;
}

std::optional<std::string> PersonStyleHabits::signOffBeforeName(std::string_view loweredLastLine,
                                                                std::string_view firstName,
                                                                std::string_view fullName) {
  const bool endsWithName = endsWith(loweredLastLine, " " + std::string(firstName)) ||
                            endsWith(loweredLastLine, " " + std::string(fullName));
  if (!endsWithName)
    return std::nullopt;
  std::optional<std::string> best;
  for (const auto& phrase : signOffWords())
    if (startsWith(loweredLastLine, phrase + " ") && (!best || phrase.size() > best->size()))
      best = phrase;
  return best;
}

bool PersonStyleHabits::prefersUKSpelling(std::string_view text) {
  std::set<std::string> words;
  std::string word;
  size_t offset = 0;
  // Runs one round beyond the last character, treated as a non-letter, so that a word at the very
  // end is stored too.
  while (offset <= text.size()) {
    const size_t start = offset;
    const bool atEnd = offset == text.size();
    const char32_t c = atEnd ? 0 : CharacterClass::decode(text, offset);
    const bool letter = !atEnd && (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
    if (letter) {
      word.append(text.substr(start, offset - start));
      continue;
    }
    if (!word.empty())
      words.insert(std::move(word));
    // A moved-from string has no guaranteed content, so it is cleared before the next word is
    // collected.
    word.clear();
    if (atEnd)
      break;
  }
  auto count = [&](const std::vector<std::string>& stems, bool skipShared) {
    int n = 0;
    for (const auto& stem : stems) {
      // "check" and "program" are ordinary words in UK text too, and "programme" itself begins
      // with "program", so neither is evidence for US spelling.
      if (skipShared && (stem == "check" || stem == "program"))
        continue;
      // A stem counts once however many words begin with it; "organise" and "organised" together
      // add 1. The stems are lower case, so the text must be lowered beforehand.
      n += std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return startsWith(w, stem); })
               ? 1
               : 0;
    }
    return n;
  };
  const int uk = count(ukSpellings(), false);
  const int us = count(usSpellings(), true);
  // A tie gives false, so UK spelling has to be clearly ahead.
  return uk > us && uk > 0;
}

// --- Learning ---

PersonStyleHabits PersonStyleHabits::learn(const std::vector<std::string>& texts,
                                           const std::string& name) {
  Learner l;
  for (const auto& text : texts) {
    std::string sample = replacing(text, "\r\n", "\n");
    if (!sample.empty())
      l.samples.push_back(std::move(sample));
  }
  // Without samples the default habits are returned and no step runs.
  if (l.samples.empty())
    return {};
  l.T = int(l.samples.size());
  for (const auto& sample : l.samples)
    l.sampleLines.push_back(lines(sample));
  const auto nameWords = spaceWords(name);
  l.firstName = lowered(nameWords.empty() ? std::string_view(name) : nameWords.front());
  l.fullName = lowered(name);
  // The newline between samples keeps the last word of one from merging with the first word of the
  // next.
  for (size_t i = 0; i < l.samples.size(); ++i)
    l.joinedLowered += (i ? "\n" : "") + l.samples[i];
  l.joinedLowered = lowered(l.joinedLowered);

  // Keep this order: stockLines leaves out the learnt sign-off, openingLine adds to the stock
  // lines, layout needs the count made in signOff, and bodyEmoji strips the opening line, sign-off
  // and signed name through body.
  l.greetings();
  l.emoji();
  l.pause();
  l.ampersand();
  l.signOff();
  l.stockLines();
  l.openingLine();
  l.layout();
  l.bodyEmoji();
  return l.habits;
}

PersonStyleHabits PersonStyleHabits::init(const PersonStyle& style) {
  std::vector<std::string> texts;
  texts.reserve(style.samples.size());
  for (const auto& sample : style.samples)
    texts.push_back(sample.text);
  // The style's name serves as the person's name when signatures are recognised.
  return learn(texts, style.name);
}

// --- Chips ---

std::vector<std::string> PersonStyleHabits::chips() const {
  static constexpr const char* open = "\u201C";
  static constexpr const char* close = "\u201D";
  std::vector<std::string> out;
  if (greetingShape)
    out.push_back(std::string("Opens ") + open + *greetingShape + close);
  // Shows at most two stock lines and three emojis. Both lists are in order of preference, so the
  // strongest habits are the ones displayed.
  for (size_t i = 0; i < stockLines.size() && i < 2; ++i)
    out.push_back(open + stockLines[i] + close);
  for (size_t i = 0; i < emojis.size() && i < 3; ++i)
    out.push_back(lineEndEmojis.count(emojis[i]) ? emojis[i] + " at line ends"
                                                 : "Uses " + emojis[i]);
  if (pause)
    out.push_back(open + *pause + close + " pauses");
  if (usesAmpersand)
    out.push_back(std::string(open) + "&" + close + " not " + open + "and" + close);
  if (linePerThought)
    out.push_back("One thought per line");
  if (signOff)
    out.push_back(std::string("Signs off ") + open + *signOff + close);
  if (ukSpelling)
    out.push_back("UK spelling");
  return out;
}

} // namespace orv
