/*
 * Gives each diarised turn a speaker ID and fills in names as evidence arrives. A microphone turn
 * is first tested against the owner; otherwise a turn goes to the speaker tied to its label, then
 * to the closest voice on its track, then to a new speaker. Matched turns feed their embedding
 * into the speaker's centroid, which later turns are compared with. Automatic naming acts when one
 * unnamed remote speaker and one candidate remain, so naming one speaker can settle another.
 */
#include "app/meetings/MeetingSpeakerIdentityResolver.h"

#include "base/CharacterClass.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace orv {

namespace {

std::string trimmed(std::string_view text) {
  return std::string(TextTrim::whitespace(text));
}
bool isBlank(std::string_view text) {
  return TextTrim::whitespace(text).empty();
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return TextFolding::folded(a, TextFolding::caseInsensitive) ==
         TextFolding::folded(b, TextFolding::caseInsensitive);
}

bool hasNoName(const MeetingSpeaker& speaker) {
  return !speaker.displayName || isBlank(*speaker.displayName);
}

} // namespace

MeetingSpeakerIdentityResolver::MeetingSpeakerIdentityResolver(
    std::optional<std::vector<float>> ownerEmbedding, std::vector<MeetingAttendee> attendees,
    std::vector<std::string> rosterNames)
    : ownerEmbedding_(std::move(ownerEmbedding)), attendees_(std::move(attendees)),
      rosterNames_(std::move(rosterNames)) {}

// Near 1 for vectors pointing the same way: (3,4) and (4,3) give 24 / (5 * 5) = 0.96. Empty or
// unequal lengths give 0, which is below both thresholds and so never counts as a match.
float MeetingSpeakerIdentityResolver::cosineSimilarity(const std::vector<float>& a,
                                                       const std::vector<float>& b) {
  if (a.empty() || b.empty() || a.size() != b.size())
    return 0;
  float dot = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  float product = std::sqrt(aa) * std::sqrt(bb);
  if (!(product > 0))
    return 0;
  return dot / product;
}

// Scales to length 1, so (3,4) becomes (0.6,0.8). An empty or all-zero vector comes back
// unchanged, as there is no length to divide by.
std::vector<float> MeetingSpeakerIdentityResolver::unitVector(const std::vector<float>& v) {
  float squares = 0;
  for (float x : v)
    squares += x * x;
  if (v.empty() || squares == 0)
    return v;
  float length = std::sqrt(squares);
  std::vector<float> out;
  out.reserve(v.size());
  for (float x : v)
    out.push_back(x / length);
  return out;
}

std::optional<std::string> MeetingSpeakerIdentityResolver::givenName(std::string_view text) {
  std::string_view rest = TextTrim::whitespace(text);
  if (rest.empty())
    return std::nullopt;
  // Trimmed text starts with a non-space, so the first piece is everything up to a space.
  size_t offset = 0;
  while (offset < rest.size()) {
    // The start is kept because decode moves offset past the character, and the cut must fall
    // before the space: "Ana Lima" gives "Ana".
    size_t start = offset;
    char32_t c = CharacterClass::decode(rest, offset);
    if (CharacterClass::isWhitespace(c))
      return std::string(rest.substr(0, start));
  }
  return std::string(rest);
}

std::string MeetingSpeakerIdentityResolver::resolve(const MeetingSpeakerTurn& turn) {
  return turn.track == MeetingTrack::microphone ? resolveMicrophone(turn) : resolveSystem(turn);
}

std::string MeetingSpeakerIdentityResolver::resolveMicrophone(const MeetingSpeakerTurn& turn) {
  // Without an owner embedding or a turn embedding there is nothing to compare, so the microphone
  // is taken to be the owner's.
  if (!ownerEmbedding_ || !turn.embedding)
    return std::string(ownerID);
  float similarity = cosineSimilarity(*ownerEmbedding_, *turn.embedding);
  // A NaN similarity, possible when the sums overflow to infinity, would fail the comparison, so
  // it is counted as the owner explicitly. An owner turn returns before labels and centroids are
  // touched, so it never claims its label.
  if (similarity >= ownerThreshold || std::isnan(similarity))
    return std::string(ownerID);
  const auto& embedding = *turn.embedding;
  if (auto id = mappedID(MeetingTrack::microphone, turn.localLabel)) {
    updateCentroid(*id, embedding);
    return *id;
  }
  if (auto id = bestMatch(embedding, MeetingTrack::microphone, centroidThreshold)) {
    localLabelToSpeakerID_[MeetingTrack::microphone][turn.localLabel] = *id;
    updateCentroid(*id, embedding);
    return *id;
  }
  std::string id = createSpeaker(turn);
  sortSpeakers();
  return id;
}

std::string MeetingSpeakerIdentityResolver::resolveSystem(const MeetingSpeakerTurn& turn) {
  // A known label wins without a voice check, even if the embedding would suit another speaker
  // better.
  if (auto id = mappedID(MeetingTrack::system, turn.localLabel)) {
    if (turn.embedding)
      updateCentroid(*id, *turn.embedding);
    return *id;
  }
  if (turn.embedding) {
    if (auto id = bestMatch(*turn.embedding, MeetingTrack::system, centroidThreshold)) {
      // Ties the new label to the matched speaker, so its later turns need no embedding.
      localLabelToSpeakerID_[MeetingTrack::system][turn.localLabel] = *id;
      updateCentroid(*id, *turn.embedding);
      return *id;
    }
  }
  std::string id = createSpeaker(turn);
  // The calendar goes before the roster: once it has named the only unnamed speaker, the roster
  // pass finds nobody left to name.
  nameFromAttendees();
  nameFromRoster();
  sortSpeakers();
  return id;
}

std::optional<std::string>
MeetingSpeakerIdentityResolver::mappedID(MeetingTrack track, const std::string& label) const {
  auto labels = localLabelToSpeakerID_.find(track);
  if (labels == localLabelToSpeakerID_.end())
    return std::nullopt;
  auto it = labels->second.find(label);
  if (it == labels->second.end())
    return std::nullopt;
  return it->second;
}

std::optional<std::string>
MeetingSpeakerIdentityResolver::bestMatch(const std::vector<float>& embedding, MeetingTrack track,
                                          float threshold) const {
  float best = -1;
  std::optional<std::string> candidate;
  for (const auto& speaker : speakers_) {
    if (speaker.track != track || speaker.isOwner)
      continue;
    // A speaker heard only without embeddings has no centroid yet and cannot be matched by voice.
    auto centroid = centroids_.find(speaker.id);
    if (centroid == centroids_.end())
      continue;
    float similarity = cosineSimilarity(embedding, centroid->second.normalized);
    // The threshold itself qualifies, and on a tie the speaker earlier in the list stays. With a
    // threshold of 0.72, scores of 0.75 and then 0.80 pick the second.
    if (similarity >= threshold && similarity > best) {
      best = similarity;
      candidate = speaker.id;
    }
  }
  return candidate;
}

std::string MeetingSpeakerIdentityResolver::createSpeaker(const MeetingSpeakerTurn& turn) {
  // IDs count per track, ordinals across both: a first microphone guest is spk-microphone-1 with
  // ordinal 1, and a system speaker after it is spk-system-1 with ordinal 2.
  int64_t n = ++trackSpeakerCount_[turn.track];
  std::string prefix = turn.track == MeetingTrack::microphone ? "spk-microphone-" : "spk-system-";
  MeetingSpeaker speaker;
  speaker.id = prefix + std::to_string(n);
  speaker.track = turn.track;
  speaker.ordinal = nextNonOwnerOrdinal_++;
  speakers_.push_back(speaker);
  localLabelToSpeakerID_[turn.track][turn.localLabel] = speaker.id;
  if (turn.embedding)
    centroids_[speaker.id] = {*turn.embedding, 1, unitVector(*turn.embedding)};
  return speaker.id;
}

void MeetingSpeakerIdentityResolver::updateCentroid(const std::string& speakerID,
                                                    const std::vector<float>& embedding) {
  auto it = centroids_.find(speakerID);
  // A speaker created from a turn without an embedding gets its centroid from the first turn that
  // has one.
  if (it == centroids_.end()) {
    centroids_[speakerID] = {embedding, 1, unitVector(embedding)};
    return;
  }
  auto& centroid = it->second;
  if (centroid.sumVector.size() != embedding.size())
    return;
  for (size_t i = 0; i < embedding.size(); ++i)
    centroid.sumVector[i] += embedding[i];
  ++centroid.count;
  // The sum points the same way as the mean, so no division by the count is needed: (1,0) plus
  // (0,1) gives about (0.71,0.71).
  centroid.normalized = unitVector(centroid.sumVector);
}

bool MeetingSpeakerIdentityResolver::isNameTaken(std::string_view name) const {
  return isNameTaken(name, {});
}

// A shared given name is enough, case aside: with "Ana Lima" present, "Ana" and "ana Costa" are
// both taken. Excluding a speaker lets a hint extend that speaker's own name; an empty ID excludes
// nobody.
bool MeetingSpeakerIdentityResolver::isNameTaken(std::string_view name,
                                                 const std::string& excludingSpeakerID) const {
  std::string wanted = trimmed(name);
  if (wanted.empty())
    return false;
  auto wantedGiven = givenName(wanted);
  for (const auto& speaker : speakers_) {
    if (!excludingSpeakerID.empty() && speaker.id == excludingSpeakerID)
      continue;
    if (hasNoName(speaker))
      continue;
    std::string have = trimmed(*speaker.displayName);
    if (equalIgnoringCase(have, wanted))
      return true;
    auto haveGiven = givenName(have);
    if (haveGiven && wantedGiven && equalIgnoringCase(*haveGiven, *wantedGiven))
      return true;
  }
  return false;
}

bool MeetingSpeakerIdentityResolver::isKnownGivenName(std::string_view word) const {
  auto matches = [&](std::string_view name) {
    auto given = givenName(name);
    return given && equalIgnoringCase(*given, word);
  };
  return std::any_of(attendees_.begin(), attendees_.end(),
                     [&](const MeetingAttendee& a) { return matches(a.name); }) ||
         std::any_of(rosterNames_.begin(), rosterNames_.end(), matches);
}

std::vector<std::string> MeetingSpeakerIdentityResolver::attendeeCandidates() const {
  std::vector<std::string> out;
  for (const auto& attendee : attendees_)
    if (!attendee.isCurrentUser && !isNameTaken(attendee.name))
      out.push_back(attendee.name);
  return out;
}

std::vector<std::string> MeetingSpeakerIdentityResolver::rosterCandidates() const {
  std::vector<std::string> ownerNames;
  auto addWithGiven = [&](const std::string& name) {
    ownerNames.push_back(name);
    if (auto given = givenName(name))
      ownerNames.push_back(*given);
  };
  auto me = std::find_if(attendees_.begin(), attendees_.end(),
                         [](const MeetingAttendee& a) { return a.isCurrentUser; });
  if (me != attendees_.end())
    addWithGiven(me->name);
  auto owner = std::find_if(speakers_.begin(), speakers_.end(),
                            [](const MeetingSpeaker& s) { return s.isOwner; });
  if (owner != speakers_.end() && owner->displayName)
    addWithGiven(*owner->displayName);

  std::vector<std::string> kept;
  std::set<std::string> keys;
  for (const auto& raw : rosterNames_) {
    std::string name = trimmed(raw);
    if (name.empty())
      continue;
    // The key is the lowercased given name, so "Ana Lima" followed by "ana" keeps only the first,
    // and an owner called "Bo Park" also removes "Bo" and "Bo Chen".
    std::string key = TextFolding::lowercased(givenName(name).value_or(""));
    bool isOwner = std::any_of(ownerNames.begin(), ownerNames.end(), [&](const std::string& o) {
      auto ownerGiven = givenName(o);
      return equalIgnoringCase(trimmed(o), name) ||
             (ownerGiven && TextFolding::lowercased(*ownerGiven) == key);
    });
    if (isOwner || !keys.insert(key).second)
      continue;
    kept.push_back(name);
  }
  std::erase_if(kept, [&](const std::string& name) { return isNameTaken(name); });
  return kept;
}

void MeetingSpeakerIdentityResolver::nameLoneUnnamedRemote(
    const std::vector<std::string>& candidates, MeetingSpeakerNameSource source) {
  std::vector<std::string> unnamed;
  for (const auto& speaker : speakers_)
    if (speaker.track == MeetingTrack::system && hasNoName(speaker))
      unnamed.push_back(speaker.id);
  // With two unnamed speakers or two candidates the pairing would be a guess, so names stay as
  // they are until a later call finds one of each.
  if (unnamed.size() != 1 || candidates.size() != 1)
    return;
  std::string name = trimmed(candidates.front());
  if (name.empty() || isNameTaken(name))
    return;
  auto it = std::find_if(speakers_.begin(), speakers_.end(),
                         [&](const MeetingSpeaker& s) { return s.id == unnamed.front(); });
  it->displayName = name;
  it->nameSource = source;
}

void MeetingSpeakerIdentityResolver::nameFromAttendees() {
  nameLoneUnnamedRemote(attendeeCandidates(), MeetingSpeakerNameSource::calendar);
}

void MeetingSpeakerIdentityResolver::nameFromRoster() {
  nameLoneUnnamedRemote(rosterCandidates(), MeetingSpeakerNameSource::roster);
}

void MeetingSpeakerIdentityResolver::applySpeakerHint(const std::string& speakerID,
                                                      const std::string& rawName) {
  std::string name = trimmed(rawName);
  if (name.empty())
    return;
  auto it = std::find_if(speakers_.begin(), speakers_.end(),
                         [&](const MeetingSpeaker& s) { return s.id == speakerID; });
  if (it == speakers_.end())
    return;
  // A hint may fill a missing name or replace an earlier hint, but not a name from the calendar,
  // the roster or the user.
  if (it->nameSource != MeetingSpeakerNameSource::unknown &&
      it->nameSource != MeetingSpeakerNameSource::mention)
    return;
  auto given = givenName(name);
  // Only the first word has to be known; the whole hint is what gets stored.
  if (!given || !isKnownGivenName(*given))
    return;
  if (isNameTaken(name, speakerID))
    return;
  it->displayName = name;
  it->nameSource = MeetingSpeakerNameSource::mention;
  // Using up a name can leave a single pair: with two unnamed remote speakers and attendees Ana
  // and Bo, the hint "Ana" leaves one speaker and Bo, which the calendar pass then joins.
  nameFromAttendees();
  nameFromRoster();
  sortSpeakers();
}

// Makes no check for known or taken names, so two speakers may end up sharing one. The manual
// source then blocks later hints for this speaker.
void MeetingSpeakerIdentityResolver::applyManualName(const std::string& speakerID,
                                                     const std::string& rawName) {
  std::string name = trimmed(rawName);
  auto it = std::find_if(speakers_.begin(), speakers_.end(),
                         [&](const MeetingSpeaker& s) { return s.id == speakerID; });
  if (name.empty() || it == speakers_.end())
    return;
  it->displayName = name;
  it->nameSource = MeetingSpeakerNameSource::manual;
}

// Ordinals are handed out as speakers are created, so ascending order is the order in which they
// were first heard.
void MeetingSpeakerIdentityResolver::sortSpeakers() {
  std::stable_sort(
      speakers_.begin(), speakers_.end(),
      [](const MeetingSpeaker& a, const MeetingSpeaker& b) { return a.ordinal < b.ordinal; });
}

} // namespace orv
