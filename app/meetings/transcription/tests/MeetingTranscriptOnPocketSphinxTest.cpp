#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "app/meetings/capture/MeetingAudioLevels.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/transcription/MeetingTranscriptBuilder.h"
#include "app/meetings/transcription/MeetingWindowTranscriber.h"
#include "app/meetings/transcription/TrackSound.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/SpeechResampler.h"

#include <gtest/gtest.h>

#include <future>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Segments = std::vector<MeetingSegment>;

// What each side says and when (seconds from the start of the capture). Windows are 30 s long
// and start every 25 s, so no phrase crosses 25, 30, 50 or 55; the phrases at 26 s (yours) and
// 51 s (theirs) are heard whole by two windows each.
struct ScriptedPhrase {
  double at;
  const char* words;
};
const std::vector<ScriptedPhrase> yourPhrases = {{1, "good morning everyone"},
                                                 {9, "let us review the budget"},
                                                 {26, "the launch moves to friday"},
                                                 {40, "please send the notes"},
                                                 {57, "thanks for joining today"}};
const std::vector<ScriptedPhrase> theirPhrases = {{4, "hello can you hear me"},
                                                  {14, "the numbers look fine"},
                                                  {33, "we need more testers"},
                                                  {51, "that works for us"},
                                                  {61, "see you next week"}};
constexpr double meetingSeconds = 65;
constexpr int sampleRate = 16000;

// The general model is too weak on a synthetic voice for exact text, so the decoder listens
// for any sequence of the meeting's phrases.
std::string meetingGrammar() {
  std::string alternatives;
  for (const auto* side : {&yourPhrases, &theirPhrases})
    for (const ScriptedPhrase& p : *side)
      alternatives += (alternatives.empty() ? "" : " | ") + std::string(p.words);
  return "#JSGF V1.0;\ngrammar meeting;\npublic <talk> = ( " + alternatives + " )+;\n";
}

// One side of the meeting as 16 kHz samples: each phrase spoken by espeak-ng at its time.
std::vector<float> spokenTrack(const std::vector<ScriptedPhrase>& phrases, const fs::path& folder) {
  std::vector<float> track(size_t(meetingSeconds * sampleRate), 0.0f);
  // Each phrase in a folder of its own, all spoken at once.
  std::vector<std::future<testing::Speech>> spoken;
  for (size_t i = 0; i < phrases.size(); ++i) {
    auto place = folder / std::to_string(i);
    fs::create_directories(place);
    spoken.push_back(std::async(std::launch::async, [place, words = phrases[i].words] {
      return testing::speak(words, place);
    }));
  }
  for (size_t i = 0; i < phrases.size(); ++i) {
    testing::Speech speech = spoken[i].get();
    std::vector<float> samples(speech.samples.begin(), speech.samples.end());
    for (float& s : samples)
      s /= 32768.0f;
    SpeechResampler resampler(speech.rate);
    std::vector<int16_t> resampled;
    resampler.convert(samples.data(), samples.size(), resampled);
    resampler.flush(resampled);
    EXPECT_FALSE(resampled.empty()) << phrases[i].words;
    for (size_t j = 0; j < resampled.size(); ++j)
      track[size_t(phrases[i].at * sampleRate) + j] = float(resampled[j]) / 32768.0f;
  }
  return track;
}

// Window tracks through pocketsphinx on the meeting grammar. Words closer than half a second
// make one segment, as a recogniser's timed segments would; completions come on `main`.
class PhraseGrammarTrackProvider final : public MeetingTrackProvider {
public:
  explicit PhraseGrammarTrackProvider(Executor& main)
      : main_(main), recognizer_(SpeechLocale{"en_US"},
                                 {.grammar = meetingGrammar(), .carryMeanAcrossTasks = true}) {}
  std::string name() const override { return "pocketsphinx"; }
  // The deadline never passes here, so nothing is ever cancelled.
  void transcribe(const fs::path& file, Cancellable, Completion done) override {
    SpeechRecognitionOptions options;
    options.shouldReportPartialResults = false;
    recognizer_.startFileTask(file, options, [this, done](const auto& result, const auto& error) {
      if (!error && !(result && result->isFinal))
        return;
      auto outcome = error ? Outcome<Segments>::failure(std::runtime_error(error->message))
                           : Outcome<Segments>::success(segmentsOf(result->words));
      main_.post([done, outcome] { done(outcome); });
    });
  }

private:
  static Segments segmentsOf(const std::vector<SpeechWord>& words) {
    Segments segments;
    for (const SpeechWord& w : words) {
      if (segments.empty() || w.start - segments.back().end >= 0.5) {
        segments.push_back({w.start, w.end, w.text.substr(w.text.find_first_not_of(' '))});
        continue;
      }
      segments.back().end = w.end;
      segments.back().text += w.text;
    }
    return segments;
  }

  Executor& main_;
  PocketSphinxRecognizer recognizer_;
};

// Two spoken tracks through the capture service on a scripted sound server, the window
// transcriber on pocketsphinx and the transcript builder give the exact transcript, with the
// phrases that two windows heard written once.
TEST(MeetingTranscriptOnPocketSphinxTest, TwoSpokenTracksGiveTheExactTranscript) {
  testing::TempFolder folder("orv-meeting-e2e");
  const std::vector<float> you = spokenTrack(yourPhrases, folder.path() / "you");
  const std::vector<float> them = spokenTrack(theirPhrases, folder.path() / "them");

  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  struct SinkReset {
    ~SinkReset() {
      Log::setSink({});
      MeetingAudioLevels::reset();
    }
  } sinkReset;
  ManualClock clock;
  ScriptedAudioSystem audio;
  AudioSource mic{1, "mic", "Microphone", {16000, 1}};
  AudioSource monitor{2, "out.monitor", "Monitor of Output", {16000, 1}, true};
  audio.setSources({mic, monitor});
  audio.setDefaultOutputMonitor(monitor);
  MeetingCaptureService capture({audio, [&] { return std::optional(mic); }, clock, clock, {}});

  PhraseGrammarTrackProvider provider(clock);
  MeetingWindowTranscriber transcriber({&clock, &clock, &provider, trackHasSound, 20.0});
  transcriber.beginMeeting();
  int windowsReported = 0;
  capture.onWindowReady = [&](const MeetingCaptureService::Window& w) {
    ++windowsReported;
    transcriber.windowReady(w);
  };

  ASSERT_TRUE(capture.start(folder.path() / "meeting").ok());
  // 0.1 s buffers in step with the clock. While a window is being transcribed the clock stands
  // still, as if the machine kept up with the meeting: no deadline passes however slow it is.
  constexpr size_t step = sampleRate / 10;
  for (size_t at = 0; at + step <= you.size(); at += step) {
    audio.feed({you.begin() + long(at), you.begin() + long(at + step)}, "mic");
    audio.feed({them.begin() + long(at), them.begin() + long(at + step)}, "out.monitor",
               toSeconds(clock.now().time_since_epoch()));
    clock.advanceSeconds(0.1);
    ASSERT_TRUE(test::pumpUntil(
        clock, [&] { return transcriber.heard().size() == size_t(windowsReported); }, 180));
  }
  auto recording = capture.stop();
  ASSERT_TRUE(recording.ok());
  EXPECT_EQ(windowsReported, 3);

  std::optional<WindowOutcome> outcome;
  transcriber.finish([&](WindowOutcome o) { outcome = std::move(o); });
  ASSERT_TRUE(test::pumpUntil(
      clock, [&] { return outcome.has_value(); }, 180));
  EXPECT_EQ(outcome->failedWindowCount, 0);
  // The overlapping phrases were heard by two windows each.
  auto heardBy = [&](const std::string& text, bool yours) {
    int n = 0;
    for (const auto& [index, w] : transcriber.heard())
      for (const MeetingSegment& s : (yours ? w.you : w.them).value_or(Segments{}))
        n += s.text == text;
    return n;
  };
  EXPECT_EQ(heardBy("the launch moves to friday", true), 2);
  EXPECT_EQ(heardBy("that works for us", false), 2);
  EXPECT_TRUE(
      std::count(lines.begin(), lines.end(),
                 "[MeetingWindow] summary: windows 3, tracks heard 6, missed the deadline 0"));

  std::optional<Outcome<MeetingTranscriptBuilder::Transcript>> built;
  MeetingTranscriptBuilder::build(recording.value(), {{"Ana"}, {"ana"}}, outcome,
                                  std::vector<PersonalCorrections::Rule>{}, nullptr,
                                  [&](auto o) { built = std::move(o); });
  ASSERT_TRUE(built && built->ok());
  EXPECT_EQ(built->value().text, "With: You, Ana\n\n"
                                 "[00:01] \U0001F64B You: good morning everyone\n\n"
                                 "[00:04] \U0001F465 Ana: hello can you hear me\n\n"
                                 "[00:09] \U0001F64B You: let us review the budget\n\n"
                                 "[00:14] \U0001F465 Ana: the numbers look fine\n\n"
                                 "[00:26] \U0001F64B You: the launch moves to friday\n\n"
                                 "[00:33] \U0001F465 Ana: we need more testers\n\n"
                                 "[00:40] \U0001F64B You: please send the notes\n\n"
                                 "[00:51] \U0001F465 Ana: that works for us\n\n"
                                 "[00:57] \U0001F64B You: thanks for joining today\n\n"
                                 "[01:01] \U0001F465 Ana: see you next week");
  EXPECT_EQ(built->value().yourWords, 21);
  EXPECT_EQ(built->value().theirWords, 21);
}

} // namespace
} // namespace orv
