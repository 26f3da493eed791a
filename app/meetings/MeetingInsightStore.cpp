/*
 * Folds batches of proposed insights into one meeting's list, guarded by a revision number so that
 * a batch computed against an outdated list is refused whole. apply runs the operations in order,
 * sending each either to withdraw or, after the usable check, to upsert, so a later operation sees
 * what an earlier one in its batch did. upsert looks first for the same ID, then for a similarly
 * worded insight, and appends only when both searches fail. find and nearDuplicate return pointers
 * into the insights vector, which hold only until something is appended.
 */
#include "app/meetings/MeetingInsightStore.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"
#include "common/MeetingLiveError.h"

#include <set>
#include <unicode/uchar.h>
#include <unordered_set>

namespace orv {

namespace {

constexpr size_t textLimit = 280;
// The small tolerance keeps a score of exactly four fifths, say 4 shared words out of 5, from
// being lost to rounding.
constexpr double duplicateSimilarity = 0.8 - 1e-9;

// The distinct words of a text: lower-cased, punctuation deleted (so "follow-up" is one word),
// split at white space.
std::set<std::string> wordSet(const std::string& text) {
  const std::string lower = TextFolding::lowercased(text);
  std::set<std::string> words;
  std::string word;
  for (size_t offset = 0; offset < lower.size();) {
    const size_t at = offset;
    const char32_t c = CharacterClass::decode(lower, offset);
    if (CharacterClass::isWhitespace(c)) {
      if (!word.empty())
        words.insert(std::move(word));
      // The moved-from string has an unspecified value, so it is cleared before the next word.
      word.clear();
    } else if (!u_ispunct(UChar32(c))) {
      word.append(lower, at, offset - at);
    }
  }
  if (!word.empty())
    words.insert(std::move(word));
  return words;
}

// Shared words over all words; 1 for two empty sets, nothing when only one is empty.
std::optional<double> similarity(const std::set<std::string>& a, const std::set<std::string>& b) {
  if (a.empty() && b.empty())
    return 1.0;
  if (a.empty() || b.empty())
    return std::nullopt;
  size_t shared = 0;
  for (const auto& w : a)
    shared += b.count(w);
  // The divisor counts shared words once: 3 words against 4 with 3 in common give 3 / (3 + 4 - 3)
  // = 0.75, just short of a duplicate.
  return double(shared) / double(a.size() + b.size() - shared);
}

void addEvidence(MeetingInsight& insight, const std::vector<std::string>& evidence) {
  std::unordered_set<std::string> held(insight.evidenceSegmentIDs.begin(),
                                       insight.evidenceSegmentIDs.end());
  // Inserting each ID as it is added also drops repeats within `evidence` itself, while first-seen
  // order is kept.
  for (const auto& id : evidence)
    if (held.insert(id).second)
      insight.evidenceSegmentIDs.push_back(id);
}

bool usable(const MeetingWireInsight& proposal) {
  return !proposal.id.empty() && !TextTrimming::isBlank(proposal.text) &&
         Graphemes::count(proposal.text) <= textLimit && !proposal.evidenceSegmentIDs.empty();
}

} // namespace

void MeetingInsightStore::apply(int64_t baseRevision, const std::vector<MeetingInsightOp>& ops,
                                int64_t nowMs) {
  if (baseRevision != revision)
    throw MeetingLiveError::staleRevision(revision, baseRevision);
  for (const auto& op : ops) {
    if (op.type == MeetingInsightOp::OpType::withdraw)
      withdraw(op);
    else if (op.insight && usable(*op.insight))
      upsert(*op.insight, nowMs);
  }
  // The batch counts as applied even if its operations were all skipped.
  revision = baseRevision + 1;
}

MeetingInsight* MeetingInsightStore::find(const std::string& id) {
  for (auto& insight : insights)
    if (insight.id == id)
      return &insight;
  return nullptr;
}

void MeetingInsightStore::withdraw(const MeetingInsightOp& op) {
  std::optional<std::string> id = op.insightID;
  if (!id && op.insight)
    id = op.insight->id;
  MeetingInsight* insight = id ? find(*id) : nullptr;
  if (insight && !insight->userLocked)
    insight->status = MeetingInsightStatus::withdrawn;
}

MeetingInsight* MeetingInsightStore::nearDuplicate(const MeetingWireInsight& proposal) {
  const auto words = wordSet(proposal.text);
  MeetingInsight* best = nullptr;
  double bestScore = 0;
  for (auto& insight : insights) {
    if (insight.status == MeetingInsightStatus::withdrawn || insight.kind != proposal.kind)
      continue;
    auto score = similarity(words, wordSet(insight.text));
    // The strict comparison leaves a tie with the earlier insight.
    if (score && *score >= duplicateSimilarity && (!best || *score > bestScore)) {
      best = &insight;
      bestScore = *score;
    }
  }
  return best;
}

void MeetingInsightStore::upsert(const MeetingWireInsight& proposal, int64_t nowMs) {
  if (MeetingInsight* existing = find(proposal.id)) {
    if (!existing->userLocked) {
      const bool sameText = existing->text == proposal.text;
      existing->text = proposal.text;
      existing->owner = proposal.owner;
      existing->due = proposal.due;
      existing->topicID = proposal.topicID;
      existing->kind = proposal.kind;
      // New wording for a confirmed insight marks it as changed; a withdrawn one takes the new
      // fields but stays withdrawn.
      if (existing->status == MeetingInsightStatus::confirmed && !sameText)
        existing->status = MeetingInsightStatus::changed;
      else if (existing->status == MeetingInsightStatus::proposed &&
               proposal.status == MeetingInsightStatus::confirmed)
        existing->status = MeetingInsightStatus::confirmed;
      existing->revision += 1;
    }
    // Evidence is gathered for locked insights too.
    addEvidence(*existing, proposal.evidenceSegmentIDs);
    return;
  }
  if (MeetingInsight* duplicate = nearDuplicate(proposal)) {
    // Only the evidence is taken over; the existing text, status and revision stay.
    addEvidence(*duplicate, proposal.evidenceSegmentIDs);
    return;
  }
  MeetingInsight created;
  created.id = proposal.id;
  created.kind = proposal.kind;
  created.topicID = proposal.topicID;
  created.text = proposal.text;
  created.owner = proposal.owner;
  created.due = proposal.due;
  addEvidence(created, proposal.evidenceSegmentIDs);
  created.status = proposal.status;
  created.createdMs = nowMs;
  created.revision = 1;
  insights.push_back(std::move(created));
}

} // namespace orv
