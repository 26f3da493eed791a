/*
 * Turns the model's structured answer into plain text, leaving out what is empty or said twice. A
 * list is cleaned, loses a heading that adds nothing, and is laid out by how many items remain.
 * Meeting notes are filtered in a fixed order: decisions first, then actions against the
 * decisions, then notes against both, so a repeated point stays in the more specific section. The
 * dictation serves as evidence of who was named with a task and which names keep their capital.
 */
#include "app/dictation/text/StructuredText.h"

#include "app/dictation/text/MeetingActionTidy.h"
#include "app/dictation/text/OutputRepairs.h"
#include "app/dictation/text/ProtectedTerms.h"
#include "app/dictation/text/RulePasses.h"
#include "app/dictation/text/SentenceCapitals.h"
#include "app/dictation/text/WordTokens.h"
#include "base/TextFolding.h"
#include "base/TextJoin.h"

#include <algorithm>
#include <unordered_set>

namespace orv::OnDeviceStyler {
namespace {

using StemSet = std::unordered_set<std::string>;

// A heading of exactly this length still stays; one word more and listText drops it.
constexpr std::size_t longestHeading = 10; // words

StemSet stemSetOf(std::string_view text) {
  auto words = wordTokens(text);
  return {words.begin(), words.end()};
}

// Items that cleanItem reduces to nothing are left out. listText depends on this: an empty item
// would be found in every heading and would clear it.
std::vector<std::string> cleanedItems(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const auto& item : items)
    if (auto cleaned = cleanItem(item); !cleaned.empty())
      out.push_back(std::move(cleaned));
  return out;
}

std::string listText(const StructuredAnswer::List& list) {
  std::vector<std::string> items = cleanedItems(list.items);
  std::string heading = cleanItem(list.heading);
  const std::string lowerHeading = TextFolding::lowercased(heading);
  bool repeatsItem = false;
  // Both sides are lowered before the search, so the heading "Call Dave tomorrow" is dropped when
  // "call Dave" is also an item.
  for (const auto& item : items)
    repeatsItem =
        repeatsItem || lowerHeading.find(TextFolding::lowercased(item)) != std::string::npos;
  if (repeatsItem || wordTokens(heading).size() > longestHeading)
    heading.clear();
  heading = capitaliseSentenceStarts(heading);
  for (auto& item : items)
    item = capitaliseSentenceStarts(item);
  // The count is taken after cleaning, so two items of which one came out empty are written as a
  // single item, without an arrow.
  if (items.size() >= 2) {
    std::string lines = "-> " + TextJoin::joined(items, "\n-> ");
    return heading.empty() ? lines : heading + ":\n" + lines;
  }
  std::vector<std::string> parts;
  if (!heading.empty())
    parts.push_back(heading);
  if (!items.empty())
    parts.push_back(items.front());
  return TextJoin::joined(parts, ": ");
}

// The speaker ("Me") or every word of the owner was heard in the clause said with the task.
bool ownerHeard(const MeetingAction& action, const StemSet& clauseWords) {
  // The speaker is not named in the dictation, so "Me" is matched by first-person words, spelt
  // without apostrophes as wordTokens gives them.
  if (action.owner == "Me") {
    for (const char* self : {"i", "ill", "im", "ive", "me", "my"})
      if (clauseWords.count(self))
        return true;
    return false;
  }
  // An owner without words counts as not heard; otherwise the loop below would find nothing
  // missing and return true.
  const auto ownerWords = wordTokens(action.owner);
  if (ownerWords.empty())
    return false;
  for (const auto& w : ownerWords)
    if (!clauseWords.count(w))
      return false;
  return true;
}

std::vector<StemSet> stemSets(const std::vector<std::string>& texts) {
  std::vector<StemSet> out;
  for (const auto& t : texts)
    out.push_back(contentSet(t));
  return out;
}

// Most of the stems are already said by one of the texts (nothing to say counts as said).
bool alreadySaid(const StemSet& stems, const std::vector<StemSet>& by) {
  if (stems.empty())
    return true;
  return std::any_of(by.begin(), by.end(), [&](const StemSet& b) { return mostlyIn(stems, b); });
}

std::vector<MeetingAction> keptActions(const std::vector<MeetingAction>& actions,
                                       const std::vector<std::string>& clauses,
                                       const std::vector<std::string>& decisions) {
  const std::vector<StemSet> decisionStems = stemSets(decisions);
  std::vector<MeetingAction> kept;
  for (const auto& raw : actions) {
    auto action = tidyMeetingAction(raw, clauses);
    if (!action)
      continue;
    const auto clause = bestClause(action->task, clauses);
    const bool heard = clause && ownerHeard(*action, stemSetOf(*clause));
    // The test for no decisions matters for a task without content words: alreadySaid calls such a
    // task said, so it would be dropped though there is nothing it could repeat.
    if (heard || decisions.empty() || !alreadySaid(contentSet(action->task), decisionStems))
      kept.push_back(std::move(*action));
  }
  return kept;
}

std::vector<std::string> keptNotes(const std::vector<std::string>& notes,
                                   const std::vector<std::string>& covered) {
  std::vector<std::string> kept = dropNearDuplicates(cleanedItems(notes));
  // Returning early keeps notes without content words, which alreadySaid would otherwise count as
  // said.
  if (covered.empty())
    return kept;
  const std::vector<StemSet> coveredStems = stemSets(covered);
  std::erase_if(
      kept, [&](const std::string& note) { return alreadySaid(contentSet(note), coveredStems); });
  return kept;
}

std::string meetingText(const StructuredAnswer::Meeting& meeting, std::string_view dictation) {
  const auto clauses = splitClauses(dictation);
  const auto names = protectedTerms(dictation);
  const auto decisions = dropNearDuplicates(cleanedItems(meeting.decisions));
  const auto actions = keptActions(meeting.actions, clauses, decisions);
  // Owner, task and due go into one text per action, so a note such as "Sam sends the plans
  // Monday" is compared with the whole action, not just its task.
  std::vector<std::string> covered = decisions;
  for (const auto& a : actions)
    covered.push_back(a.owner + " " + a.task + " " + a.due);
  const auto notes = keptNotes(meeting.notes, covered);

  std::vector<std::string> sections;
  if (!notes.empty()) {
    std::vector<std::string> sentences;
    for (const auto& note : notes) {
      std::string sentence = capitaliseSentenceStarts(note);
      const char last = sentence.empty() ? '\0' : sentence.back();
      if (last != '.' && last != '?' && last != '!')
        sentence += ".";
      sentences.push_back(std::move(sentence));
    }
    sections.push_back(TextJoin::joined(sentences, " "));
  }
  if (!decisions.empty()) {
    std::vector<std::string> lines;
    for (const auto& d : decisions)
      lines.push_back("-> " + capitaliseSentenceStarts(d));
    sections.push_back("Decisions:\n" + TextJoin::joined(lines, "\n"));
  }
  if (!actions.empty()) {
    std::vector<std::string> lines;
    for (const auto& a : actions) {
      std::string line = "-> ";
      if (!a.owner.empty())
        line += a.owner + ": ";
      // The task follows an arrow or an owner label, so its first capital is lowered; the names
      // found in the dictation are passed along for this step.
      line += lowerLeadingCapital(a.task, names);
      if (!a.due.empty())
        line += " (" + a.due + ")";
      lines.push_back(std::move(line));
    }
    sections.push_back("Actions:\n" + TextJoin::joined(lines, "\n"));
  }
  return TextJoin::joined(sections, "\n\n");
}

} // namespace

std::string structuredText(const StructuredAnswer& answer, std::string_view dictation) {
  return answer.kind == StructuredAnswer::Kind::list ? listText(answer.list)
                                                     : meetingText(answer.meeting, dictation);
}

} // namespace orv::OnDeviceStyler
