// The transcript of a 60-minute meeting built from both whole tracks (about 1,500 segments a
// track, echo trimming on, no learned spellings), and the seam search between two windows at
// its 40 x 40 token worst case. Both run after the meeting ends, before the note is shown.
#include "app/meetings/transcription/MeetingTranscriptBuilder.h"
#include "app/meetings/transcription/TranscriptStitcher.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace orv;
namespace Builder = MeetingTranscriptBuilder;
namespace Stitcher = TranscriptStitcher;

const char* const meetingWords[] = {"so",     "we",        "should", "move",    "the",
                                    "login",  "fix",       "to",     "billing", "repo",
                                    "before", "release",   "and",    "then",    "check",
                                    "what",   "marketing", "thinks", "about",   "pricing"};

// Segments of 2.4 s over one hour, each a sentence or two; `shift` varies the words per track
// so that only some of yours echo theirs.
Builder::Segments syntheticTrack(int count, int shift) {
  Builder::Segments segments;
  const double span = 3600.0 / count;
  for (int i = 0; i < count; ++i) {
    std::string text;
    for (int w = 0; w < 9; ++w) {
      text += w ? " " : "";
      text += meetingWords[(i * 7 + w * 3 + shift) % std::size(meetingWords)];
    }
    text += i % 3 ? "." : ". Right, that works.";
    segments.push_back({i * span, i * span + span * 0.9, text, 0.05});
  }
  return segments;
}

void buildSixtyMinuteMeeting(benchmark::State& state) {
  const int perTrack = int(state.range(0));
  const Builder::Segments mine = syntheticTrack(perTrack, 0);
  const Builder::Segments theirs = syntheticTrack(perTrack, 5);
  MeetingCaptureService::Recording recording;
  recording.micURL = "mic.m4a";
  recording.systemURL = "system.m4a";
  recording.duration = 3600;
  Builder::Roster roster{{"Dana Whitfield", "Marco Ruiz"}, {"dana whitfield"}};
  Builder::TrackTranscriber wholeTrack = [&](const std::filesystem::path& file, auto done) {
    done(Outcome<Builder::Segments>::success(file == recording.micURL ? mine : theirs));
  };
  size_t characters = 0;
  for (auto _ : state) {
    Builder::build(recording, roster, std::nullopt, std::vector<PersonalCorrections::Rule>{},
                   wholeTrack, [&](Outcome<Builder::Transcript> t) {
                     characters = t.ok() ? t.value().text.size() : 0;
                     benchmark::DoNotOptimize(characters);
                   });
  }
  state.counters["characters"] = double(characters);
}
BENCHMARK(buildSixtyMinuteMeeting)->Arg(1500)->Unit(benchmark::kMillisecond);

// Words of equal length (at least four letters) that differ only near their end, so every one
// of the 40 x 40 pairs takes the whole one-letter-apart comparison and none matches; with
// `seam` the last 20 words of prev open next.
void overlapFortyByForty(benchmark::State& state) {
  const bool seam = state.range(0) != 0;
  auto word = [](int k, char end) {
    std::string w = "word";
    w += char('a' + k / 26 % 26);
    w += char('a' + k % 26);
    return w + end;
  };
  std::string prevText, nextText;
  for (int k = 0; k < 40; ++k) {
    prevText += " " + word(k, 'p');
    nextText += " " + (seam && k < 20 ? word(k + 20, 'p') : word(k + 100, 'q'));
  }
  const std::vector<Stitcher::Token> prev = Stitcher::tokens(prevText);
  const std::vector<Stitcher::Token> next = Stitcher::tokens(nextText);
  int length = 0;
  for (auto _ : state) {
    auto found = Stitcher::overlap(prev, next);
    length = found ? found->length : 0;
    benchmark::DoNotOptimize(length);
  }
  state.counters["seamWords"] = length;
}
BENCHMARK(overlapFortyByForty)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
