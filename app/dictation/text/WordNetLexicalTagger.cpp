/*
 * Gives each word of a text a word class from closed word lists and the WordNet files. The
 * constructor fills lemmas_ and exceptions_ once, and the const lookups afterwards only read them.
 * tags splits the text into spans, asks classOf for a class without context, then uses weightsOf
 * and the word before to choose between noun and verb. Words must come lower-cased with straight
 * apostrophes, as Span delivers them, because the tables are matched exactly.
 */
#include "app/dictation/text/WordNetLexicalTagger.h"

#include "app/dictation/text/NumberWords.h"
#include "app/dictation/text/StylerSpan.h"
#include "base/CharacterClass.h"
#include "base/Log.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orv {
namespace {

using WordClass = LexicalTagger::WordClass;

const std::unordered_map<std::string_view, WordClass>& closedWords() {
  // The keys are views of string literals, which live as long as the program; a view of a
  // temporary string would dangle here.
  static const auto table = [] {
    std::unordered_map<std::string_view, WordClass> t;
    // emplace keeps an existing entry, so a word put in two lists would have the class of the list
    // added first.
    auto add = [&t](WordClass c, std::initializer_list<std::string_view> words) {
      for (auto w : words)
        t.emplace(w, c);
    };
    add(WordClass::pronoun,
        {"i",          "me",         "mine",       "myself",  "you",       "yours",     "yourself",
         "yourselves", "he",         "him",        "himself", "she",       "hers",      "herself",
         "it",         "itself",     "we",         "us",      "ours",      "ourselves", "they",
         "them",       "theirs",     "themselves", "who",     "whom",      "whose",     "someone",
         "anyone",     "everyone",   "somebody",   "anybody", "everybody", "nobody",    "something",
         "anything",   "everything", "nothing",    "whoever", "whatever",  "whichever"});
    add(WordClass::determiner,
        {"the",     "a",     "an",    "this",   "that",    "these", "those",   "some",
         "any",     "every", "each",  "either", "neither", "no",    "all",     "both",
         "another", "such",  "what",  "which",  "my",      "your",  "his",     "her",
         "its",     "our",   "their", "much",   "many",    "few",   "several", "enough"});
    add(WordClass::preposition,
        {"about",      "above",  "across",  "after",   "against", "along",      "among",  "around",
         "as",         "at",     "before",  "behind",  "below",   "beneath",    "beside", "between",
         "beyond",     "by",     "despite", "down",    "during",  "except",     "for",    "from",
         "in",         "inside", "into",    "like",    "near",    "of",         "off",    "on",
         "onto",       "out",    "outside", "over",    "past",    "per",        "since",  "through",
         "throughout", "till",   "toward",  "towards", "under",   "underneath", "until",  "up",
         "upon",       "via",    "with",    "within",  "without", "amid",       "unlike"});
    add(WordClass::conjunction,
        {"and", "or", "but", "nor", "so", "yet", "because", "although", "though", "while",
         "whereas", "if", "unless", "whether", "than", "once"});
    add(WordClass::particle, {"to", "not"});
    add(WordClass::interjection,
        {"hi",   "hey", "hello", "oh",  "ah",  "ahh",  "um",   "umm", "uh",
         "uhh",  "er",  "erm",   "hmm", "mm",  "mmm",  "yeah", "yep", "yes",
         "nope", "ok",  "okay",  "wow", "bye", "hiya", "gday"});
    add(WordClass::verb,
        {"be",    "am",     "is",    "are",  "was",   "were",   "been",  "being", "have",   "has",
         "had",   "having", "do",    "does", "did",   "will",   "would", "shall", "should", "can",
         "could", "may",    "might", "must", "ought", "cannot", "gonna", "wanna", "gotta"});
    return t;
  }();
  return table;
}

// Contractions read by their first part; these do not come out right that way.
const std::unordered_map<std::string_view, WordClass>& contractions() {
  static const std::unordered_map<std::string_view, WordClass> t = {
      {"can't", WordClass::verb},     {"won't", WordClass::verb},
      {"shan't", WordClass::verb},    {"ain't", WordClass::verb},
      {"let's", WordClass::verb},     {"g'day", WordClass::interjection},
      {"o'clock", WordClass::adverb}, {"y'all", WordClass::pronoun}};
  return t;
}

// Tested against the word before the current one, in its full span form, which is why contractions
// such as "we'll" need entries of their own.
bool isModalOrSubject(std::string_view w) {
  static const std::unordered_set<std::string_view> words = {
      "to",    "will", "would", "shall",  "should",  "can", "could", "may",   "might",
      "must",  "i",    "you",   "we",     "they",    "he",  "she",   "it",    "lets",
      "let's", "i'll", "we'll", "you'll", "they'll", "i'd", "we'd",  "please"};
  return words.count(w) > 0;
}

// One leading digit is enough, so "3:30" and "2nd" both count. The first code point is decoded
// whole, which lets decimal digits outside ASCII count too.
bool startsWithDigit(std::string_view word) {
  std::size_t at = 0;
  return !word.empty() && CharacterClass::isDecimalDigit(CharacterClass::decode(word, at));
}

// WordNet's own rules for undoing inflections, per class.
const std::vector<std::pair<std::string_view, std::string_view>>& suffixRules(int pos) {
  // The outer order is that of Pos, and within a class the first rule that yields a known lemma
  // wins. For "hoping" the verb rules try "hope" before "hop". Adverbs have no rules and rely on
  // direct entries and exceptions.
  static const std::vector<std::pair<std::string_view, std::string_view>> rules[] = {
      {{"s", ""},
       {"ses", "s"},
       {"xes", "x"},
       {"zes", "z"},
       {"ches", "ch"},
       {"shes", "sh"},
       {"men", "man"},
       {"ies", "y"}},
      {{"s", ""},
       {"ies", "y"},
       {"es", "e"},
       {"es", ""},
       {"ed", "e"},
       {"ed", ""},
       {"ing", "e"},
       {"ing", ""}},
      {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
      {}};
  return rules[pos];
}

} // namespace

WordNetLexicalTagger::WordNetLexicalTagger(const std::string& folder) {
  // The names must stay in the order of Pos, because the loop index is cast to it.
  static const char* names[posCount] = {"noun", "verb", "adj", "adv"};
  loaded_ = true;
  for (int pos = 0; pos < posCount; ++pos) {
    std::ifstream probe(folder + "/index." + names[pos]);
    if (!probe) {
      // One missing index marks the whole tagger as not loaded, yet the other classes are still
      // read; only this class goes without lemmas and exceptions.
      loaded_ = false;
      continue;
    }
    probe.close();
    loadIndex(folder + "/index." + names[pos], static_cast<Pos>(pos));
    loadExceptions(folder + "/" + names[pos] + ".exc", static_cast<Pos>(pos));
  }
  if (!loaded_)
    Log::line("OnDevice", "word classes: WordNet lists missing in " + folder);
}

void WordNetLexicalTagger::loadIndex(const std::string& path, Pos pos) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ' ')
      continue; // the licence header
    std::istringstream fields(line);
    std::string lemma, posLetter;
    int synsets = 0, pointerCount = 0;
    if (!(fields >> lemma >> posLetter >> synsets >> pointerCount))
      continue;
    std::string skip;
    // The number of pointer symbols varies by line, so they are read past one by one to reach the
    // two counts behind them. With a pointerCount of 3, three fields are dropped and the next is
    // senses.
    for (int i = 0; i < pointerCount; ++i)
      fields >> skip;
    int senses = 0, tagged = 0;
    if (!(fields >> senses >> tagged))
      continue;
    if (lemma.find_first_of("_-") != std::string::npos)
      continue; // collocations never meet a single word
    // A new entry starts with zeros for every class, and the four index files fill in their own
    // slot of the same entry.
    auto& weights = lemmas_[lemma];
    // The cap keeps the sum within 16 bits: the largest weight is 60001. A lemma with a tagged
    // count of 0 still gets 1, which sets it apart from an unknown one.
    weights[pos] = static_cast<std::uint16_t>(1 + std::min(tagged, 60000));
  }
}

void WordNetLexicalTagger::loadExceptions(const std::string& path, Pos pos) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string inflected, base;
    // Only the first base form on a line is kept, and a repeated inflected form keeps its earlier
    // base.
    if (fields >> inflected >> base)
      exceptions_[pos].emplace(std::move(inflected), std::move(base));
  }
}

bool WordNetLexicalTagger::hasLemma(const std::string& lemma, Pos pos) const {
  auto it = lemmas_.find(lemma);
  return it != lemmas_.end() && it->second[pos] > 0;
}

// Each class is settled on its own, by the word itself, then its exception, then the suffix rules.
// One word can therefore be a direct noun and an inflected verb at once.
WordNetLexicalTagger::Weights WordNetLexicalTagger::weightsOf(const std::string& word) const {
  Weights out{};
  auto direct = lemmas_.find(word);
  for (int pos = 0; pos < posCount; ++pos) {
    if (direct != lemmas_.end() && direct->second[pos] > 0) {
      out[pos] = direct->second[pos];
      continue;
    }
    auto exception = exceptions_[pos].find(word);
    if (exception != exceptions_[pos].end()) {
      auto base = lemmas_.find(exception->second);
      // An exception whose base is no lemma of this class does not end the search; the suffix
      // rules still get their turn.
      if (base != lemmas_.end() && base->second[pos] > 0) {
        out[pos] = base->second[pos];
        continue;
      }
    }
    for (const auto& [suffix, replacement] : suffixRules(pos)) {
      // The word must be longer than the suffix, so something is left to look up: "s" alone is not
      // reduced to an empty base.
      if (word.size() <= suffix.size() || !word.ends_with(suffix))
        continue;
      std::string base = word.substr(0, word.size() - suffix.size());
      base += replacement;
      auto found = lemmas_.find(base);
      if (found != lemmas_.end() && found->second[pos] > 0) {
        out[pos] = found->second[pos];
        break;
      }
    }
  }
  return out;
}

LexicalTagger::WordClass WordNetLexicalTagger::classOf(std::string_view word) const {
  if (startsWithDigit(word))
    return WordClass::number;
  // Ordinals are let through to the later steps and get their class from there.
  if (OnDeviceStyler::numberWordValue(word) && !OnDeviceStyler::isOrdinalWord(word))
    return WordClass::number;
  if (auto it = closedWords().find(word); it != closedWords().end())
    return it->second;
  if (auto apostrophe = word.find('\''); apostrophe != std::string_view::npos) {
    if (auto it = contractions().find(word); it != contractions().end())
      return it->second;
    // This has to come before the cut at the apostrophe, which would leave "don" of "don't".
    if (word.ends_with("n't"))
      return WordClass::verb; // "don't", "isn't", "couldn't"
    // "dog's" is judged as "dog" and "i'm" as "i". The part before the first apostrophe holds none
    // itself, so this recurses only once.
    if (apostrophe > 0)
      return classOf(word.substr(0, apostrophe));
  }
  static constexpr WordClass classes[posCount] = {WordClass::noun, WordClass::verb,
                                                  WordClass::adjective, WordClass::adverb};
  const Weights weights = weightsOf(std::string(word));
  int best = -1;
  // The strict comparison keeps the earlier class on a tie: weights 3, 3, 1, 0 give noun, while 2,
  // 5, 0, 0 give verb.
  for (int pos = 0; pos < posCount; ++pos)
    if (weights[pos] > 0 && (best < 0 || weights[pos] > weights[best]))
      best = pos;
  return best < 0 ? WordClass::noun : classes[best];
}

std::vector<LexicalTagger::Token> WordNetLexicalTagger::tags(std::string_view text) const {
  // A text says most of its words many times: each word's class and weights are looked up once.
  struct Known {
    WordClass wordClass;
    // Filled in only when a noun or verb reading has to be checked against its context.
    std::optional<Weights> weights;
  };
  // The keys are views into the words of spans, which must stay unchanged and outlive this map.
  std::unordered_map<std::string_view, Known> known;
  const auto spans = OnDeviceStyler::Span::of(text);
  std::vector<Token> out;
  out.reserve(spans.size());
  std::string previous;
  WordClass previousClass = WordClass::otherWord;
  for (const auto& span : spans) {
    auto it = known.find(span.word);
    if (it == known.end())
      it = known.emplace(span.word, Known{classOf(span.word), std::nullopt}).first;
    // A copy, so that a change made for this place in the text does not alter the cached class for
    // the next one.
    WordClass c = it->second.wordClass;
    if (c == WordClass::noun || c == WordClass::verb) {
      // An adjective carries the effect on: in "the big run" the word before "run" is "big", not
      // "the".
      const bool afterDeterminer =
          previousClass == WordClass::determiner || previousClass == WordClass::adjective;
      if (!it->second.weights)
        it->second.weights = weightsOf(span.word);
      const Weights w = *it->second.weights;
      // Closed-list verbs pass through here too, so "can" in "the can" becomes a noun if WordNet
      // lists it as one. Were "plan" weighted 30 as noun and 20 as verb, "to plan" would give a
      // verb and "the plan" a noun.
      if (c == WordClass::verb && afterDeterminer && w[noun] > 0)
        c = WordClass::noun;
      else if (c == WordClass::noun && isModalOrSubject(previous) && w[verb] > 0)
        c = WordClass::verb;
    }
    out.push_back(Token{span.range, c});
    previous = span.word;
    previousClass = c;
  }
  return out;
}

const LexicalTagger& LexicalTagger::shared() {
  // The first call reads the lists from the default folder and so takes far longer than later
  // ones.
  static const WordNetLexicalTagger tagger;
  return tagger;
}

} // namespace orv
