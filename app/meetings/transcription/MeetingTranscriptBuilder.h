#pragma once

#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/transcription/MeetingSegment.h"
#include "app/meetings/transcription/MeetingTranscriptBuildError.h"
#include "app/meetings/transcription/MeetingWindowTranscriber.h"
#include "base/Outcome.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Both tracks of a meeting as one readable transcript: echo of the other side removed from
// yours, learned spellings applied, short runs of one speaker merged, time stamps and notes for
// stretches that could not be transcribed, and a participants header.
namespace orv::MeetingTranscriptBuilder {

using Segments = std::vector<MeetingSegment>;
using BuildError = MeetingTranscriptBuildError;

enum class Speaker { you, them };

struct Line {
  Speaker speaker = Speaker::you;
  double start = 0;
  double end = 0;
  std::string text;
  bool operator==(const Line&) const = default;
};

struct Transcript {
  std::vector<Line> lines; // both sides, sorted by start, not merged
  std::string text;
  int yourWords = 0;
  int theirWords = 0;
};

// Transcribes a whole track file into segments on the meeting timeline.
using TrackTranscriber = std::function<void(const std::filesystem::path& file,
                                            std::function<void(Outcome<Segments>)> done)>;

struct Roster {
  std::vector<std::string> others;
  std::set<std::string> confident; // lower-case names read with confidence
};

// Fails with BuildError or, when both whole tracks fail, the microphone track's error.
void build(const MeetingCaptureService::Recording& recording, const Roster& roster,
           const std::optional<WindowOutcome>& windows,
           std::optional<std::vector<PersonalCorrections::Rule>> rules, TrackTranscriber wholeTrack,
           std::function<void(Outcome<Transcript>)> done);

Segments trimEcho(const Segments& yours, const Segments& theirs);
std::optional<MeetingSegment> trimEchoSegment(const MeetingSegment& yours, const Segments& theirs);
int commonWordCount(const std::vector<std::string>& a, const std::vector<std::string>& b);
std::vector<std::string> sentences(const std::string& text);
Transcript assemble(const Segments& yours, const Segments& theirs, const Roster& roster,
                    const std::vector<PersonalCorrections::Rule>& rules,
                    const std::vector<double>& gaps);
std::string participantsHeader(const std::vector<std::string>& others);
std::vector<Line> mergeLines(const std::vector<Line>& lines);
std::string render(const std::vector<Line>& lines, const std::optional<std::string>& theirLabel,
                   const std::vector<double>& gaps);
int wordCount(const Segments& segments);

} // namespace orv::MeetingTranscriptBuilder
