#pragma once

#include "common/MeetingAttendee.h"
#include "common/MeetingSpeaker.h"
#include "common/MeetingSpeakerTurn.h"
#include "common/MeetingTrack.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Turns diariser turns of both tracks into stable meeting speaker IDs and keeps the meeting's
// speakers: the owner by voice on the microphone, everyone else by label and then by voice
// within their own track, and names from the calendar, the roster and the analysis's hints.
// One per session; its state only grows. Not thread-safe: the session's actor owns it.
class MeetingSpeakerIdentityResolver {
public:
  static constexpr std::string_view ownerID = "spk-mic-owner";
  static constexpr float ownerThreshold = 0.45f;
  static constexpr float centroidThreshold = 0.72f;

  MeetingSpeakerIdentityResolver(std::optional<std::vector<float>> ownerEmbedding,
                                 std::vector<MeetingAttendee> attendees,
                                 std::vector<std::string> rosterNames);

  std::string resolve(const MeetingSpeakerTurn& turn);
  void applySpeakerHint(const std::string& speakerID, const std::string& name);
  // The user's own name for a speaker: it wins over every other source. A blank name is
  // ignored.
  void applyManualName(const std::string& speakerID, const std::string& name);
  const std::vector<MeetingSpeaker>& speakers() const { return speakers_; }

  static float cosineSimilarity(const std::vector<float>& a, const std::vector<float>& b);
  static std::vector<float> unitVector(const std::vector<float>& v);
  // The first word of a trimmed text, if any.
  static std::optional<std::string> givenName(std::string_view text);

private:
  struct SpeakerCentroid {
    std::vector<float> sumVector;
    int64_t count = 0;
    std::vector<float> normalized;
  };

  std::string resolveMicrophone(const MeetingSpeakerTurn& turn);
  std::string resolveSystem(const MeetingSpeakerTurn& turn);
  std::optional<std::string> mappedID(MeetingTrack track, const std::string& label) const;
  std::optional<std::string> bestMatch(const std::vector<float>& embedding, MeetingTrack track,
                                       float threshold) const;
  std::string createSpeaker(const MeetingSpeakerTurn& turn);
  void updateCentroid(const std::string& speakerID, const std::vector<float>& embedding);

  bool isNameTaken(std::string_view name) const;
  bool isNameTaken(std::string_view name, const std::string& excludingSpeakerID) const;
  bool isKnownGivenName(std::string_view word) const;
  std::vector<std::string> attendeeCandidates() const;
  std::vector<std::string> rosterCandidates() const;
  void nameFromAttendees();
  void nameFromRoster();
  void nameLoneUnnamedRemote(const std::vector<std::string>& candidates,
                             MeetingSpeakerNameSource source);
  void sortSpeakers();

  std::vector<MeetingSpeaker> speakers_;
  const std::optional<std::vector<float>> ownerEmbedding_;
  const std::vector<MeetingAttendee> attendees_;
  const std::vector<std::string> rosterNames_;
  std::map<MeetingTrack, std::map<std::string, std::string>> localLabelToSpeakerID_;
  std::map<std::string, SpeakerCentroid> centroids_;
  std::map<MeetingTrack, int64_t> trackSpeakerCount_;
  int64_t nextNonOwnerOrdinal_ = 1;
};

} // namespace orv
