/*
 * Rewrites stock closers in words found in the person's samples, then adds, swaps and limits emoji
 * according to the person's habits. The public functions take the whole text, split it into lines,
 * edit these and join them again, except dropStopBeforeEmoji, which takes a single line.
 * useOwnClosers expects a closer to stand at the end of its line, so sentences should already be
 * split. addPersonEmoji, placeThinkingEmojis and capEmojiLines build on each other in that order:
 * one supplies emoji, the next corrects their place, the last removes the surplus. They share no
 * changing state, only the list of thinking emoji and compiled patterns.
 */
#include "app/styles/text/PersonClosers.h"

#include "app/styles/text/PersonOpeners.h"
#include "app/styles/text/StyleText.h"
#include "base/Graphemes.h"

#include <algorithm>
#include <cmath>

namespace orv::OnDeviceStyler {
namespace {

using namespace StyleText;
using H = PersonStyleHabits;

// Compares canonical forms, so variants of one emoji that share that form count as the same.
bool isThinking(std::string_view character) {
  const auto& thinking = thinkingEmojis();
  return std::find(thinking.begin(), thinking.end(), canonical(character)) != thinking.end();
}

bool holdsEmoji(std::string_view text) {
  for (auto c : Graphemes::split(text))
    if (H::isEmoji(c))
      return true;
  return false;
}

bool holdsThinking(std::string_view text) {
  for (auto c : Graphemes::split(text))
    if (H::isEmoji(c) && isThinking(c))
      return true;
  return false;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void dropTrailingSpaces(std::string& text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
}

// The first match of the pattern in the samples, capitalised; empty when there is none.
std::string ownPhrase(const std::string& samples, const IcuRegex& pattern) {
  auto match = pattern.firstMatch(samples);
  return match ? capitaliseFirst(match->matched(samples)) : std::string();
}

std::string finished(const std::string& core, const std::string& tail) {
  return tail.empty() ? core : core + " " + tail;
}

// Accepts the emoji as spelled or in canonical form, so callers can pass a character straight from
// the text.
bool inSet(const std::set<std::string>& set, std::string_view emoji) {
  return set.count(std::string(emoji)) || set.count(canonical(emoji));
}

} // namespace

const std::vector<std::string>& thinkingEmojis() {
  static const std::vector<std::string> emojis{"\U0001F4AD", "\U0001F914"};
  return emojis;
}

// A replacement is made only if the samples hold the matching phrase; with no samples the wording
// stays as it was, and only the spacing at line ends can change.
std::string useOwnClosers(std::string_view text, const std::vector<std::string>& samples,
                          const PersonStyleHabits& habits) {
  std::string joined;
  // The newline keeps a phrase from being found across the end of one sample and the start of the
  // next, since the patterns contain plain spaces.
  for (size_t i = 0; i < samples.size(); ++i)
    joined += (i ? "\n" : "") + samples[i];
  static const IcuRegex closerWords = IcuRegex::compile(
      R"(\b(?:I )?look forward to (?:getting|hearing) your thoughts\b)", IcuRegex::caseInsensitive);
  static const IcuRegex questionWords =
      IcuRegex::compile(R"(\bany thoughts\b)", IcuRegex::caseInsensitive);
  static const IcuRegex headsUpWords =
      IcuRegex::compile(R"(\bjust to let you know\b)", IcuRegex::caseInsensitive);
  static const IcuRegex rightNowWords =
      IcuRegex::compile(R"(\bas we speak\b)", IcuRegex::caseInsensitive);
  const std::string closer = ownPhrase(joined, closerWords);
  const std::string question = ownPhrase(joined, questionWords);
  const std::string headsUp = ownPhrase(joined, headsUpWords);
  const std::string rightNow = ownPhrase(joined, rightNowWords);

  static const IcuRegex closerAfter = IcuRegex::compile(
      R"(^(.*\S)(?:,| and| &)\s+let me know (?:what you think|your thoughts|what you reckon)[.!?]*$)",
      IcuRegex::caseInsensitive);
  static const IcuRegex closerAlone = IcuRegex::compile(
      R"(^(?:and |so )?let me know (?:what you think|your thoughts|what you reckon)[.!?]*$)",
      IcuRegex::caseInsensitive);
  static const IcuRegex thoughtsQuestion = IcuRegex::compile(
      R"(^(?:so |and )?what do you (?:think|reckon)\??$)", IcuRegex::caseInsensitive);
  static const IcuRegex headsUpPattern = IcuRegex::compile(
      R"(^(?:I'm |I am )?(?:just )?(?:letting you know|wanted to let you know|I (?:just )?wanted to let you know)(?: that)?,?\s+)",
      IcuRegex::caseInsensitive);
  static const IcuRegex rightNowPattern =
      IcuRegex::compile(R"(\bright now\b)", IcuRegex::caseInsensitive);

  std::vector<std::string> out;
  for (const auto& line : splitLines(text)) {
    std::string core = line, tail;
    // Peels spaces and emoji off the end so that the patterns anchored with $ can match: "Let me
    // know what you think 😊" gives that sentence as `core` and "😊" as `tail`. Inserting at the
    // front keeps the emoji in order, and the spaces between them are dropped. A detached
    // variation selector is peeled too, or it would stop the loop.
    while (!core.empty()) {
      const std::string last(Graphemes::suffix(core, 1));
      if (last != " " && last != "\uFE0F" && !H::isEmoji(last))
        break;
      if (last != " ")
        tail.insert(0, last);
      core.resize(core.size() - last.size());
    }
    if (!closer.empty()) {
      if (auto m = closerAfter.firstMatch(core); m && spaceWords(m->group(core, 1)).size() > 2) {
        out.push_back(finished(std::string(m->group(core, 1)) + ".", tail));
        if (habits.blankLineBetween)
          out.emplace_back();
        out.push_back(closer);
        continue;
      }
      if (closerAlone.matchesIn(core)) {
        out.push_back(finished(closer, tail));
        continue;
      }
    }
    // The phrase was matched without its question mark, so one is added here: "What do you think?"
    // becomes "Any thoughts?".
    if (!question.empty() && thoughtsQuestion.matchesIn(core)) {
      out.push_back(finished(question + "?", tail));
      continue;
    }
    // Unlike the closers, these two replacements change only part of the line, and both can apply
    // to the same one. Escaping the template makes the phrase literal, so no character in it is
    // read as a group reference.
    if (!headsUp.empty())
      core = headsUpPattern.replaceAll(core, IcuRegex::escapeTemplate(headsUp + " "));
    // Lowered again because ownPhrase capitalised it, while "right now" usually stands inside a
    // sentence.
    if (!rightNow.empty())
      core = rightNowPattern.replaceAll(core, IcuRegex::escapeTemplate(lowered(rightNow)));
    out.push_back(finished(core, tail));
  }
  return joinLines(out);
}

std::string addPersonEmoji(std::string_view text, const PersonStyleHabits& habits,
                           bool questionFlag) {
  // Text that already has an emoji is returned unchanged. The check for an empty list is also what
  // allows front() below.
  if (habits.emojis.empty() || holdsEmoji(text))
    return std::string(text);
  // Prefers the first habitual emoji that the person also puts at line ends.
  auto chosen = std::find_if(habits.emojis.begin(), habits.emojis.end(),
                             [&](const std::string& e) { return inSet(habits.lineEndEmojis, e); });
  const std::string emoji = chosen != habits.emojis.end() ? *chosen : habits.emojis.front();
  auto lines = splitLines(text);
  auto thinking = std::find_if(habits.emojis.begin(), habits.emojis.end(),
                               [](const std::string& e) { return isThinking(e); });
  if (thinking != habits.emojis.end())
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
      if ((line->ends_with("?") && questionFlag) || contains(lowered(*line), "thoughts")) {
        *line += " " + *thinking;
        break;
      }
  // Independent of the step above, so a text can gain two emoji on different lines. The first line
  // of 12 or more characters that is not a question gets this one: "Sounds good" has 11 and is
  // passed over.
  for (auto& line : lines) {
    const std::string_view trimmed = trimBlanks(line);
    if (Graphemes::count(trimmed) >= 12 && !trimmed.ends_with("?") && !holdsEmoji(line)) {
      line += " " + emoji;
      break;
    }
  }
  return joinLines(lines);
}

std::string placeThinkingEmojis(std::string_view text, const PersonStyleHabits& habits,
                                const std::set<std::string>& questionEmojis) {
  // A thinking emoji is ruled out as a replacement, or the swap below could put back what it
  // removes.
  auto replacement =
      std::find_if(habits.emojis.begin(), habits.emojis.end(), [&](const std::string& e) {
        return inSet(habits.lineEndEmojis, e) && !isThinking(e);
      });
  auto lines = splitLines(text);
  for (auto& line : lines) {
    const std::string lower = lowered(line);
    // "thought" also matches "thoughts", so a line that asks for thoughts keeps its emoji as they
    // are.
    if (!holdsEmoji(line) || contains(lower, "thought"))
      continue;
    const bool asks = contains(lower, "?");
    std::string rebuilt;
    for (auto c : Graphemes::split(line)) {
      if (!H::isEmoji(c))
        rebuilt.append(c);
      else if (asks) {
        if (inSet(questionEmojis, c))
          rebuilt.append(c);
      } else if (isThinking(c)) {
        if (replacement != habits.emojis.end())
          rebuilt += *replacement;
      } else {
        rebuilt.append(c);
      }
    }
    dropTrailingSpaces(rebuilt);
    line = std::move(rebuilt);
  }
  return joinLines(lines);
}

std::string capEmojiLines(std::string_view text, const PersonStyleHabits& habits) {
  auto lines = splitLines(text);
  const auto nonEmpty = std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return !trimBlanks(l).empty(); });
  // Rounded to the nearest whole number and never below one: 5 lines at a rate of 0.4 allow 2,
  // while a rate of 0 still allows 1.
  long allowance = std::lround(double(nonEmpty) * habits.bodyEmojisPerLine);
  if (allowance < 2)
    allowance = 1;
  struct Scored {
    size_t index;
    int score;
  };
  std::vector<Scored> scored;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!holdsEmoji(line))
      continue;
    const std::string lower = lowered(line);
    // A higher score means the emoji fits its line better. "Any thoughts? 🤔" scores 3 plus 1 for
    // ending in the emoji, "Great news 😊" scores 2 plus 1, and "😊 Can you come?" scores 0.
    int score;
    if (contains(lower, "?"))
      score = holdsThinking(line) ? 3 : 0;
    else if (holdsThinking(line))
      score = contains(lower, "thought") ? 3 : 0;
    else
      score = contains(lower, "thought") ? 0 : 2;
    if (H::isEmoji(Graphemes::suffix(line, 1)))
      score += 1;
    scored.push_back({i, score});
  }
  if (long(scored.size()) > allowance) {
    // On equal scores the later line wins, so emoji near the end of the message are kept first.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
      return a.score != b.score ? a.score > b.score : a.index > b.index;
    });
    for (size_t k = size_t(allowance); k < scored.size(); ++k) {
      std::string& line = lines[scored[k].index];
      std::string kept;
      for (auto c : Graphemes::split(line))
        if (!H::isEmoji(c))
          kept.append(c);
      // Removes variation selectors left behind once their emoji are gone.
      kept = replacing(kept, "\uFE0F", "");
      dropTrailingSpaces(kept);
      line = std::move(kept);
    }
  }
  // Comes after the cap, so a line that lost its emoji there keeps its full stop.
  if (!habits.stopBeforeEmoji)
    for (auto& line : lines)
      line = dropStopBeforeEmoji(line);
  return joinLines(lines);
}

std::string dropStopBeforeEmoji(std::string_view line) {
  const std::string_view last = Graphemes::suffix(line, 1);
  if (!H::isEmoji(last))
    return std::string(line);
  std::string body(trimBlanks(line.substr(0, line.size() - last.size())));
  // Only a single full stop is dropped; "Wait... 🤔" keeps its dots.
  if (body.ends_with(".") && !body.ends_with(".."))
    body.pop_back();
  return body + " " + std::string(last);
}

} // namespace orv::OnDeviceStyler
