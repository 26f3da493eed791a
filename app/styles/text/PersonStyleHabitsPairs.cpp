// The example pairs of a person's habits: each sample's body said out loud, next to how it was
// typed.
#include "app/styles/text/PersonStyleHabits.h"

#include "app/styles/text/StyleText.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <unicode/uchar.h>

namespace orv {
namespace {

using namespace StyleText;

// Both limits count user-perceived characters and are inclusive: a typed text of 12 characters is
// kept, one of 11 gives no pair.
constexpr size_t shortestTyped = 12; // characters of a body or paragraph worth a pair
constexpr size_t shortestSaid = 8;   // characters of its spoken form

// Drops whole user-perceived characters, so an emoji goes together with its modifiers. A variation
// selector inside another character stays there; the extra test removes one that stands alone. The
// spaces around a removed emoji remain, and spokenForm collapses them later.
std::string withoutEmoji(std::string_view text) {
  std::string out;
  for (auto c : Graphemes::split(text))
    if (!PersonStyleHabits::isEmoji(c) && c != "\uFE0F")
      out.append(c);
  return out;
}

// Repeats until nothing matches, because one pass does not look again at what it has written: four
// spaces become two, then one. `from` must not be empty and must not occur in `to`, or the loop
// would not end.
std::string repeatedlyReplacing(std::string text, std::string_view from, std::string_view to) {
  while (text.find(from) != std::string::npos)
    text = replacing(text, from, to);
  return text;
}

bool startsWithUpperCase(std::string_view line) {
  if (line.empty())
    return false;
  size_t at = 0;
  return u_isUUppercase(UChar32(CharacterClass::decode(line, at)));
}

// "I", "I'm" and "I’ll" keep their capital; any other first character is lowered.
std::string spokenLine(std::string_view raw) {
  // Closing full stops, exclamation marks and commas go because spokenForm puts its own ", "
  // between lines. A question mark stays, since it is part of how the line sounds.
  std::string line(trimWhitespace(raw));
  while (!line.empty() && (line.back() == '.' || line.back() == '!' || line.back() == ','))
    line.pop_back();
  if (!startsWithUpperCase(line))
    return line;
  const auto words = spaceWords(line);
  if (!words.empty()) {
    const std::string_view first = words.front();
    if (first == "I" || first.starts_with("I'") || first.starts_with("I\u2019"))
      return line;
  }
  // Lowers the whole first user-perceived character, so a letter keeps its combining accents.
  const std::string_view head = Graphemes::prefix(line, 1);
  return TextFolding::lowercased(head) + line.substr(head.size());
}

} // namespace

const std::vector<std::string>& PersonStyleHabits::spokenPrefixes() {
  static const std::vector<std::string> prefixes{"hey mate, ", "so ", "yeah so ", "", "um "};
  return prefixes;
}

const std::vector<PersonStyleHabits::PhraseRewrite>& PersonStyleHabits::formalPhraseRewrites() {
  static const std::vector<PhraseRewrite> rewrites = [] {
    const std::pair<const char*, const char*> table[] = {
        {R"(\bI (just )?wanted to (let you know|say|update you)( that)?,?\s*)", ""},
        {R"(\bjust (to|wanted to) (let you know|say|update you)( that)?,?\s*)", ""},
        {R"(\b(I )?hope you('| a)re (well|good|doing well)[.!]?\s*)", ""},
        {R"(\bjust a quick (one|note|update)[,.:!]?\s*)", ""},
        {R"(\bI've now\b)", "I've"},
        {R"(\bI have now\b)", "I have"},
        {R"(\bas we speak\b)", "right now"},
        {R"(\b(I )?look forward to (getting|hearing) your thoughts\b)",
         "let me know what you think"},
        {R"(\b(I )?look forward to hearing from you\b)", "let me know"},
        {R"(\bany thoughts on\b)", "what do you think about"},
        {R"(\bplease (do )?let me know\b)", "let me know"},
        {R"(\bat your earliest convenience\b)", "soon"},
        {R"(\bkindly\s+)", ""},
    };
    std::vector<PhraseRewrite> out;
    for (const auto& [pattern, replacement] : table)
      out.push_back({IcuRegex::compile(pattern, IcuRegex::caseInsensitive), replacement});
    return out;
  }();
  return rewrites;
}

// Works on the whole text first, then line by line, then tidies the seams. "The van is booked &
// the trailer too\nAny thoughts?" becomes "the van is booked and the trailer too, any thoughts?".
std::string PersonStyleHabits::spokenForm(std::string_view text) {
  std::string spoken = withoutEmoji(text);
  for (const auto& rewrite : formalPhraseRewrites())
    spoken = rewrite.pattern.replaceAll(spoken, IcuRegex::escapeTemplate(rewrite.replacement));
  spoken = pausePattern().replaceAll(spoken, ",");
  // The spaced form is replaced first so that it gains no extra spaces; the second call covers
  // "milk&bread".
  spoken = replacing(replacing(spoken, " & ", " and "), "&", " and ");
  std::string joined;
  for (const auto& line : lines(spoken)) {
    if (!joined.empty())
      joined += ", ";
    joined += spokenLine(line);
  }
  // A line that ends in a question mark needs no comma after it: "any thoughts?, let me know"
  // becomes "any thoughts? let me know".
  joined = replacing(joined, "?,", "?");
  joined = repeatedlyReplacing(std::move(joined), "  ", " ");
  joined = repeatedlyReplacing(std::move(joined), ",,", ",");
  // A space before a stripped mark, as in "Late !", would otherwise leave "late , " at the seam.
  joined = replacing(joined, " ,", ",");
  return std::string(trimWhitespace(joined));
}

std::vector<PersonStyleHabits::ExamplePair>
PersonStyleHabits::examplePairs(const std::vector<std::string>& texts,
                                const PersonStyleHabits& habits,
                                const std::set<std::string>& nameWords) {
  std::vector<ExamplePair> pairs;
  auto add = [&pairs](const std::string& typed) {
    if (Graphemes::count(typed) < shortestTyped)
      return;
    std::string said = spokenForm(typed);
    if (said.empty() || Graphemes::count(said) < shortestSaid)
      return;
    const auto& prefixes = spokenPrefixes();
    // The opener is picked by the number of pairs kept so far, so a text that is skipped uses up
    // no turn. The first pair gets "hey mate, ", the fourth gets none, and the sixth starts the
    // list again.
    pairs.push_back({prefixes[pairs.size() % prefixes.size()] + said, typed});
  };
  for (const auto& text : texts) {
    const std::string b = body(text, habits, nameWords);
    std::vector<std::string> paragraphs;
    size_t start = 0;
    // An empty body still runs the loop once, yields no paragraph and is then refused by the
    // length test in `add`. Extra line feeds between paragraphs are trimmed away with the pieces.
    while (start <= b.size()) {
      size_t end = b.find("\n\n", start);
      if (end == std::string::npos)
        end = b.size();
      std::string_view piece = trimWhitespace(std::string_view(b).substr(start, end - start));
      if (!piece.empty())
        paragraphs.emplace_back(piece);
      start = end + 2;
    }
    // A single paragraph is the body itself, so adding both would give the same pair twice.
    if (paragraphs.size() >= 2)
      for (const auto& paragraph : paragraphs)
        add(paragraph);
    add(b);
  }
  return pairs;
}

} // namespace orv
