/*
 * Checks how the two sides of a meeting become one transcript: removing echoes from the microphone
 * side, merging and stamping lines, marking gaps and reporting failures. Many tests hand build()
 * finished windows through builtFromWindows(); the last one also passes no windows and a
 * transcriber of its own, which makes build() ask for both whole tracks. Texts are compared
 * exactly, so a change in wording, spacing or rounding shows up here.
 */
#include "app/meetings/transcription/MeetingTranscriptBuilder.h"

#include "base/Log.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace MeetingTranscriptBuilder;

// The transcriber is null because the windows already hold the text. The result is read right
// after build(), so the completion must have run by then; otherwise the check fails and a failure
// stands in for the result.
Outcome<Transcript> builtFromWindows(const WindowOutcome& windows, const Roster& roster = {},
                                     bool echoCancelled = false, std::vector<double> lost = {}) {
  MeetingCaptureService::Recording recording;
  recording.micEchoCancelled = echoCancelled;
  recording.lostOffsets = std::move(lost);
  std::optional<Outcome<Transcript>> result;
  build(recording, roster, windows, std::vector<PersonalCorrections::Rule>{}, nullptr,
        [&](Outcome<Transcript> o) { result = std::move(o); });
  EXPECT_TRUE(result);
  return result.value_or(Outcome<Transcript>::failure(std::runtime_error("no result")));
}

WindowOutcome builderWindows(Segments you, Segments them) {
  return WindowOutcome{std::move(you), std::move(them), true, 0, {}};
}

TEST(MeetingTranscriptBuilderTest, EchoTrimming) {
  const Segments theirs = {{10, 14, "we should ship the build today"}};
  struct EchoCase {
    std::string name;
    MeetingSegment yours;
    std::optional<std::string> kept;
  };
  // Their sentence has six words and ends at 14 s. A repeat starting 0.5 s later is dropped and
  // one starting 1.5 s later stays. Three words stay even though they all occur in theirs.
  // Sentences are judged one by one, so "Sounds good." survives while the repeat behind it goes.
  const std::vector<EchoCase> cases = {
      {"three words stay", {10, 12, "ship the build"}, "ship the build"},
      {"a repeat just after theirs is dropped",
       {14.5, 17, "we should ship the build today"},
       std::nullopt},
      {"a repeat 1.5 s after theirs stays",
       {15.5, 18, "we should ship the build today"},
       "we should ship the build today"},
      {"the short sentence is exempt",
       {11, 14, "Sounds good. We should ship the build today."},
       "Sounds good."},
      {"own words stay",
       {11, 14, "I will look at the numbers tonight"},
       "I will look at the numbers tonight"},
  };
  for (const EchoCase& c : cases) {
    auto got = trimEchoSegment(c.yours, theirs);
    EXPECT_EQ(got ? std::optional<std::string>(got->text) : std::nullopt, c.kept) << c.name;
  }
  // The shared words are b and d; the x between them doesn't stop the count.
  EXPECT_EQ(commonWordCount({"a", "b", "c", "d"}, {"b", "x", "d"}), 2);
  EXPECT_EQ(sentences("One. Two!  three"), (std::vector<std::string>{"One.", "Two!", "three"}));
}

TEST(MeetingTranscriptBuilderTest, EchoCancelledMicrophoneIsNotTrimmed) {
  WindowOutcome windows = builderWindows({{10, 14, "we should ship the build today"}},
                                         {{10, 14, "we should ship the build today"}});
  // Both sides say the same at the same time. Trimming leaves one line; with echo cancellation
  // reported by the recording, both remain.
  EXPECT_EQ(builtFromWindows(windows).get().lines.size(), 1u);
  EXPECT_EQ(builtFromWindows(windows, {}, true).get().lines.size(), 2u);
}

TEST(MeetingTranscriptBuilderTest, RendersMergedStampedLinesAndGaps) {
  struct RenderCase {
    std::string name;
    WindowOutcome windows;
    Roster roster;
    std::vector<double> lost;
    std::string text;
  };
  // Lines of one speaker merge when the gap is under 2 s: 5.9 - 4 is 1.9, 6.0 - 4 is not under. A
  // line of the other side in between prevents it. Stamps round to the nearest second, so 4.5
  // gives 00:05 and 59.5 gives 01:00, and minutes run past 60: 3725 s is 62:05. A gap comes after
  // speech at the same offset. The single participant's name replaces "Them"; with two it can't be
  // told who spoke.
  const std::vector<RenderCase> cases = {
      {"merge under 2 s",
       builderWindows({{0, 4, "one"}, {5.9, 8, "two"}}, {}),
       {},
       {},
       "[00:00] \U0001F64B You: one two"},
      {"apart at 2 s",
       builderWindows({{0, 4, "one"}, {6.0, 8, "two"}}, {}),
       {},
       {},
       "[00:00] \U0001F64B You: one\n\n[00:06] \U0001F64B You: two"},
      {"their line between",
       builderWindows({{0, 4, "one"}, {5.9, 8, "two"}}, {{4.5, 5, "hm"}}),
       {},
       {},
       "[00:00] \U0001F64B You: one\n\n[00:05] \U0001F465 Them: hm\n\n[00:06] \U0001F64B You: two"},
      {"stamps",
       builderWindows({{59.5, 60, "a"}, {3725, 3726, "b"}}, {}),
       {},
       {},
       "[01:00] \U0001F64B You: a\n\n[62:05] \U0001F64B You: b"},
      {"a gap after a line at the same offset",
       WindowOutcome{{{30, 31, "hi"}}, {}, true, 1, {30.0}},
       {},
       {},
       "[00:30] \U0001F64B You: hi\n\n[00:30] (About 30 seconds here could not be transcribed.)"},
      {"only a lost window",
       builderWindows({}, {}),
       {{"Ana", "Ben"}, {}},
       {90},
       "With: You, Ana, Ben\n\n[01:30] (About 30 seconds here could not be transcribed.)"},
      {"one confident participant",
       builderWindows({}, {{1, 2, "hello"}}),
       {{"Ana"}, {"ana"}},
       {},
       "With: You, Ana\n\n[00:01] \U0001F465 Ana: hello"},
      {"two participants",
       builderWindows({}, {{1, 2, "hello"}}),
       {{"Ana", "Ben"}, {"ana", "ben"}},
       {},
       "With: You, Ana, Ben\n\n[00:01] \U0001F465 Them: hello"},
  };
  for (const RenderCase& c : cases) {
    Outcome<Transcript> built = builtFromWindows(c.windows, c.roster, false, c.lost);
    ASSERT_TRUE(built.ok()) << c.name;
    EXPECT_EQ(built.value().text, c.text) << c.name;
  }
  EXPECT_EQ(participantsHeader({"Ana", "Ben"}), "With: You, Ana, Ben\n\n");
}

TEST(MeetingTranscriptBuilderTest, FailuresAndTheWholeTrackPath) {
  EXPECT_TRUE(builtFromWindows(builderWindows({}, {})).failedWith<BuildError>());
  // get() throws the stored error, which lets the code and the message be read.
  try {
    builtFromWindows(builderWindows({}, {})).get();
  } catch (const BuildError& e) {
    EXPECT_EQ(e.code, BuildError::Code::bothTracksEmpty);
    EXPECT_STREQ(e.what(), "Neither track produced any speech.");
  }

  MeetingCaptureService::Recording recording;
  recording.micURL = "mic.m4a";
  recording.systemURL = "system.m4a";
  std::optional<Outcome<Transcript>> result;
  auto keep = [&](Outcome<Transcript> o) { result = std::move(o); };

  // Windows were given, though empty, so the outcome is a BuildError even with both track files
  // set.
  build(recording, {}, WindowOutcome{}, std::vector<PersonalCorrections::Rule>{}, nullptr, keep);
  EXPECT_TRUE(result->failedWith<BuildError>());

  // Separate types, so that failedWith() can tell whose error came through.
  struct MicError : std::runtime_error {
    MicError() : std::runtime_error("mic broke") {}
  };
  struct SystemError : std::runtime_error {
    SystemError() : std::runtime_error("system broke") {}
  };
  // Their track answers first; the microphone's error still wins.
  std::vector<std::function<void()>> later;
  // The microphone's completion is put aside and called by the test later, which fixes the order
  // of the answers. It is captured by value because it outlives this call.
  TrackTranscriber failing = [&](const std::filesystem::path& file, auto done) {
    if (file == recording.micURL)
      later.push_back([done] { done(Outcome<Segments>::failure(MicError{})); });
    else
      done(Outcome<Segments>::failure(SystemError{}));
  };
  // Clears the earlier failure, or the check that nothing has arrived yet would see it.
  result.reset();
  build(recording, {}, std::nullopt, std::vector<PersonalCorrections::Rule>{}, failing, keep);
  EXPECT_FALSE(result) << "both tracks are awaited";
  later.front()();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->failedWith<MicError>());

  std::vector<std::string> lines;
  Log::setSink([&](const std::string& l) { lines.push_back(l); });
  TrackTranscriber theirsOnly = [&](const std::filesystem::path& file, auto done) {
    if (file == recording.micURL)
      done(Outcome<Segments>::failure(MicError{}));
    else
      done(Outcome<Segments>::success({{1, 2, "hello there"}}));
  };
  build(recording, {}, std::nullopt, std::vector<PersonalCorrections::Rule>{}, theirsOnly, keep);
  // Removed before the assertions: a failing ASSERT leaves the test at once, and the sink would
  // keep a reference to the destroyed lines.
  Log::setSink({});
  ASSERT_TRUE(result->ok());
  EXPECT_EQ(result->value().text, "[00:01] \U0001F465 Them: hello there");
  EXPECT_EQ(result->value().theirWords, 2);
  EXPECT_EQ(lines, std::vector<std::string>{"[MeetingTranscript] your track could not be "
                                            "transcribed, building from theirs: mic broke"});
}

} // namespace
} // namespace orv
