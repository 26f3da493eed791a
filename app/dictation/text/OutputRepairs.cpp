/*
 * Turns the parts of a rewrite into finished text and checks them against what was dictated. One
 * group of functions assembles an e-mail, with its closing name, and tidies single items. The
 * other compares texts by their sets of content stems: contentSet builds the sets, and sharedCount
 * measures the overlap for both the duplicate test and the choice of the best clause. Nothing is
 * kept between calls.
 */
#include "app/dictation/text/OutputRepairs.h"

#include "app/dictation/text/AnswerPatterns.h"
#include "app/dictation/text/WordTokens.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

namespace orv::OnDeviceStyler {
namespace {

using StemSet = std::unordered_set<std::string>;

std::size_t sharedCount(const StemSet& a, const StemSet& b) {
  std::size_t n = 0;
  for (const auto& s : a)
    n += b.count(s);
  return n;
}

} // namespace

StemSet contentSet(std::string_view text) {
  auto stems = contentStems(wordTokens(text));
  return {stems.begin(), stems.end()};
}

// In whole numbers to stay exact.
bool mostlyIn(const StemSet& of, const StemSet& in) {
  // With 5 stems, 3 shared pass (30 >= 30); with 4 stems, 2 shared fail (20 >= 24).
  return sharedCount(of, in) * 10 >= of.size() * 6;
}

std::optional<std::string> signatureName(const std::optional<std::string>& userName) {
  if (!userName)
    return std::nullopt;
  std::size_t at = 0;
  const std::string& name = *userName;
  while (at < name.size()) {
    std::size_t start = at;
    // decode moves `at` past the character it reads, so skipping whitespace needs no step of its
    // own, and `start` still marks where the character began.
    if (CharacterClass::isWhitespace(CharacterClass::decode(name, at)))
      continue;
    std::size_t end = at;
    while (end < name.size()) {
      // Decoding runs on a copy, so `end` stays before the whitespace that ends the word.
      std::size_t next = end;
      if (CharacterClass::isWhitespace(CharacterClass::decode(name, next)))
        break;
      end = next;
    }
    return TextFolding::capitalisedFirst(std::string_view(name).substr(start, end - start));
  }
  return std::nullopt;
}

// A name signed in the dictation wins over the user's own. A name without a sign-off gets
// "Cheers", a sign-off without a name stands alone with its comma, and with neither there is no
// closing block. A blank body adds no block, so no double gap appears.
std::string assembleEmail(const EmailParts& parts, std::string_view body,
                          const std::optional<std::string>& userName) {
  std::vector<std::string> blocks;
  if (parts.greeting)
    blocks.push_back(*parts.greeting);
  if (auto trimmed = TextTrim::whitespace(body); !trimmed.empty())
    blocks.emplace_back(trimmed);
  const auto name = parts.signedName ? parts.signedName : signatureName(userName);
  std::optional<std::string> signOff = parts.signOff;
  if (!signOff && name)
    signOff = "Cheers";
  if (signOff)
    blocks.push_back(*signOff + "," + (name ? "\n" + *name : std::string()));
  std::string out;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i)
      out += "\n\n";
    out += blocks[i];
  }
  return out;
}

std::string cleanItem(std::string_view text) {
  const std::string untagged = AnswerPatterns::dictationTag().replaceAll(text, "");
  // A view into `untagged`, which therefore has to stay a named local until the result is copied.
  std::string_view item = TextTrim::whitespace(untagged);
  // Each marker is tried once, in this order, on what the earlier ones left: "-> - Call Dave."
  // loses "-> " and then "- ".
  for (std::string_view marker : {"-> ", "->", "- ", "* ", "\u2022 "})
    if (item.starts_with(marker))
      item.remove_prefix(marker.size());
  while (!item.empty() && (item.back() == '.' || item.back() == ';' || item.back() == ','))
    item.remove_suffix(1);
  return std::string(TextTrim::characters(item, U" \t"));
}

// The earlier item of a pair survives. The overlap must hold both ways, so a short item contained
// in a long one is kept: 1 of 1 stems passes, but 1 of 3 back does not. Items without any content
// stems count as duplicates of each other.
std::vector<std::string> dropNearDuplicates(const std::vector<std::string>& items) {
  std::vector<std::string> kept;
  std::vector<StemSet> keptStems;
  for (const auto& item : items) {
    const StemSet a = contentSet(item);
    bool duplicate = false;
    for (const auto& b : keptStems) {
      if (!a.empty() && !mostlyIn(a, b))
        continue;
      if (b.empty() || mostlyIn(b, a)) {
        duplicate = true;
        break;
      }
    }
    if (!duplicate) {
      kept.push_back(item);
      keptStems.push_back(a);
    }
  }
  return kept;
}

std::string lowerLeadingCapital(std::string_view text,
                                const std::unordered_set<std::string>& names) {
  const auto chars = Graphemes::split(text);
  if (chars.empty() || !CharacterClass::isUppercase(chars[0]))
    return std::string(text);
  std::size_t wordEnd = 0;
  while (wordEnd < chars.size() && CharacterClass::isLetter(chars[wordEnd]))
    ++wordEnd;
  for (std::size_t i = 1; i < wordEnd; ++i)
    if (CharacterClass::isUppercase(chars[i]))
      return std::string(text); // "PR", "McKenzie"
  std::string word;
  for (std::size_t i = 0; i < wordEnd; ++i)
    word.append(chars[i]);
  if (word == "I" || names.count(TextFolding::lowercased(word)))
    return std::string(text);
  return TextFolding::lowercased(chars[0]) + std::string(text.substr(chars[0].size()));
}

std::optional<std::string> bestClause(std::string_view text,
                                      const std::vector<std::string>& clauses) {
  const StemSet wanted = contentSet(text);
  std::optional<std::string> best;
  std::size_t bestShared = 0;
  for (const auto& clause : clauses) {
    const std::size_t shared = sharedCount(contentSet(clause), wanted);
    // The first clause is taken even with nothing shared, so a result does not prove a match. The
    // strict comparison keeps the earlier clause on a tie.
    if (!best || shared > bestShared) {
      best = clause;
      bestShared = shared;
    }
  }
  return best;
}

// Compares whole words, not stems. For "by friday" only "friday" has to occur in the clause; a
// detail made up of ignored words alone gives false, since nothing in it was confirmed.
bool detailWasSaid(std::string_view detail, std::string_view item,
                   const std::vector<std::string>& clauses) {
  static const std::unordered_set<std::string_view> ignored = {"by", "on", "at",   "before", "the",
                                                               "of", "in", "next", "this"};
  const auto clause = bestClause(item, clauses);
  if (!clause)
    return false;
  const auto said = wordTokens(*clause);
  const std::unordered_set<std::string> saidSet(said.begin(), said.end());
  bool any = false;
  for (const auto& w : wordTokens(detail)) {
    if (ignored.count(w))
      continue;
    any = true;
    if (!saidSet.count(w))
      return false;
  }
  return any;
}

} // namespace orv::OnDeviceStyler
