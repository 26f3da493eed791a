/*
 * Drives the analyser from audio to events, mostly with a scripted recognizer whose replies the
 * test chooses. Appended audio waits until the test calls runPending, so each step's decodes can
 * be checked exactly. The last test swaps in a real recognizer and a worker pool and has to poll
 * for the end. In the tests that analyse audio, an Events object collects what the handler
 * receives.
 */
#include "platform/whisper/WhisperSpeechAnalyzer.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/whisper/ScriptedWhisperRecognizer.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace orv;

namespace {

// The analyser calls this for its decoding options; the model and the hints are ignored, and a
// fallback count of 0 keeps each window to one attempt.
WhisperDecodingOptions plain(const WhisperRecognizer&, const std::string& language,
                             const std::vector<std::string>&) {
  WhisperDecodingOptions o;
  o.language = language;
  o.temperatureFallbackCount = 0;
  return o;
}

// The sample count is cut to a whole number at 16 kHz: 0.3 s gives 4800 samples.
std::vector<float> tone(double seconds, float amplitude = 0.3f) {
  std::vector<float> samples(size_t(seconds * 16000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * float(std::sin(2 * M_PI * 440.0 * double(i) / 16000.0));
  return samples;
}

// The mutex is needed because a worker pool may deliver events while the test thread polls. The
// handler keeps a bare pointer to this object, so it must outlive the analysis.
struct Events {
  std::mutex mutex;
  std::vector<SpeechAnalyzer::Event> list;
  SpeechAnalyzer::Handler handler() {
    return [this](const SpeechAnalyzer::Event& e) {
      std::lock_guard lock(mutex);
      list.push_back(e);
    };
  }
  std::vector<std::pair<std::string, bool>> results() {
    std::lock_guard lock(mutex);
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& e : list)
      if (e.result)
        out.emplace_back(e.result->formattedString, e.result->isFinal);
    return out;
  }
  // Looks at the last event only, so a result delivered after the end would turn this false again.
  bool ended() {
    std::lock_guard lock(mutex);
    return !list.empty() && list.back().ended;
  }
};

// The model's languages decide the assets; no model: unavailable.
TEST(WhisperSpeechAnalyzerTest, AvailabilityAndAssets) {
  auto kit = std::make_shared<ScriptedWhisperRecognizer>(std::vector<std::string>{"en", "de"});
  std::shared_ptr<WhisperRecognizer> loaded;
  ManualClock worker;
  WhisperSpeechAnalyzer analyzer([&] { return loaded; }, &plain, worker);
  EXPECT_FALSE(analyzer.isAvailable());
  EXPECT_EQ(analyzer.assetStatus({"en_US"}), SpeechAssetStatus::unsupported);
  // The analyser's lambda captures this variable by reference, so the same analyser must notice a
  // model that arrives after its construction.
  loaded = kit;
  EXPECT_TRUE(analyzer.isAvailable());
  // The language part decides the match: "de_AT" is served by the model's "de". A supported locale
  // keeps its own region, as "en_GB" does below.
  EXPECT_EQ(analyzer.assetStatus({"de_AT"}), SpeechAssetStatus::installed);
  EXPECT_EQ(analyzer.assetStatus({"fr_FR"}), SpeechAssetStatus::unsupported);
  EXPECT_EQ(analyzer.supportedLocale({"en_GB"})->identifier, "en_GB");
  EXPECT_FALSE(analyzer.supportedLocale({"fr_FR"}));
  EXPECT_FALSE(analyzer.installationRequest({"fr_FR"}));
}

// Live windows: a decode per half second of new audio, volatile until the window ends in
// silence or reaches its cap, then final; finish decodes the rest.
TEST(WhisperSpeechAnalyzerTest, LiveWindowsAreVolatileUntilSilenceOrFull) {
  auto kit = std::make_shared<ScriptedWhisperRecognizer>();
  std::vector<size_t> lengths;
  // Numbering the replies ties every result to the decode that made it.
  kit->script([&](const ScriptedWhisperRecognizer::Call& call) {
    lengths.push_back(call.samples.size());
    EXPECT_EQ(call.user, WhisperUser::analyser);
    return std::vector<WhisperResult>{{" words " + std::to_string(lengths.size())}};
  });
  ManualClock worker;
  WhisperSpeechAnalyzer::Parameters p;
  p.windowSeconds = 2;
  WhisperSpeechAnalyzer analyzer([&] { return kit; }, &plain, worker, p);
  Events events;
  auto live = analyzer.startLive({{"en_US"}, {}, false, {}}, events.handler());
  live->append(tone(0.3));
  worker.runPending();
  EXPECT_TRUE(events.results().empty()); // under half a second: no decode yet
  live->append(tone(0.3));
  worker.runPending();
  // Both pieces are queued before the worker runs, so one decode sees 0.6 + 0.4 + 0.4 = 1.4 s, and
  // its 0.4 s of silence makes the result final.
  live->append(tone(0.4));
  live->append(std::vector<float>(size_t(0.4 * 16000), 0.0f)); // quiet tail
  worker.runPending();
  // The final result above closed its window. This 1.0 s therefore counts from a new one, stays
  // below the 2 s cap and ends in tone, so its result is volatile.
  live->append(tone(1.0)); // the window fills up at 2 s
  worker.runPending();
  // Only 0.2 s is new, less than a live decode waits for, yet finish must still decode it and make
  // the result final.
  live->append(tone(0.2));
  live->finish();
  worker.runPending();
  // The script replies with a leading space, which formattedString must not carry.
  EXPECT_EQ(events.results(),
            (std::vector<std::pair<std::string, bool>>{
                {"words 1", false}, {"words 2", true}, {"words 3", false}, {"words 4", true}}));
  ASSERT_EQ(lengths.size(), 4u);
  EXPECT_EQ(lengths[0], size_t(0.6 * 16000));
  EXPECT_EQ(lengths[1], size_t(1.4 * 16000)); // ends in silence: final
  EXPECT_TRUE(events.ended());
}

TEST(WhisperSpeechAnalyzerTest, CancellingALiveAnalysisEndsItOnce) {
  auto kit = std::make_shared<ScriptedWhisperRecognizer>();
  kit->replyAlways({"x"});
  ManualClock worker;
  WhisperSpeechAnalyzer analyzer([&] { return kit; }, &plain, worker);
  Events events;
  auto live = analyzer.startLive({{"en_US"}, {}, false, {}}, events.handler());
  live->append(tone(1.0));
  // The worker has not run yet, so the queued second of audio must give no result, and the second
  // cancel must not add another end event.
  live->cancel();
  live->cancel();
  worker.runPending();
  ASSERT_EQ(events.list.size(), 1u);
  EXPECT_TRUE(events.list[0].ended);
  EXPECT_TRUE(events.list[0].error);
}

// A token that begins with a space opens a new word and the others join the current one. A word
// runs from its first token's start to its last token's end, so " world" and "." give 0.4 to 0.85.
// The first word loses its leading space while later ones keep theirs, so joining the words gives
// the text.
TEST(WhisperSpeechAnalyzerTest, WordsFromTokens) {
  WhisperResult r;
  r.tokens = {{" Hel", 0.1, 0.2}, {"lo", 0.2, 0.3}, {" world", 0.4, 0.8}, {".", 0.8, 0.85}};
  auto words = WhisperSpeechAnalyzer::words(r);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], (SpeechWord{0.1, 0.3, "Hello"}));
  EXPECT_EQ(words[1], (SpeechWord{0.4, 0.85, " world."}));
}

// A file on the tiny random model: results arrive and end, every word timed in order.
TEST(WhisperSpeechAnalyzerTest, AFileOnTheTinyModelGivesTimedResults) {
  auto model = std::shared_ptr<WhisperRecognizer>(
      WhisperCppRecognizer::load(test::RandomWhisperModel::tiny(), {2}));
  WorkerPool worker(1);
  WhisperSpeechAnalyzer analyzer([&] { return model; }, &plain, worker);
  orv::test::TempFolder temp;
  const auto& folder = temp.path();
  auto file = folder / "tone.wav";
  // The test needs ffmpeg on the path; a failed command stops it here, before any analysis starts.
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=300:duration=3 "
                         "-ar 16000 -ac 1 '" +
                         file.string() + "'")
                            .c_str()),
            0);
  Events events;
  analyzer.analyzeFile(file, {{"en_US"}, {}, true, {}}, events.handler());
  // The analysis runs on the pool's thread, so this waits in 10 ms steps, for about a minute at
  // most, and leaves early once the end arrives.
  for (int i = 0; i < 6000 && !events.ended(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(events.ended());
  // Held for the direct reads of the list below. Calling ended() or results() from here on would
  // lock the same non-recursive mutex again.
  std::lock_guard lock(events.mutex);
  EXPECT_FALSE(events.list.back().error);
  for (const auto& e : events.list) {
    if (!e.result)
      continue;
    // Starts at 1 because each word is compared with the one before it; equal starts pass, and so
    // do results with fewer than two words.
    for (size_t i = 1; i < e.result->words.size(); ++i) {
      EXPECT_LE(e.result->words[i - 1].start, e.result->words[i].start);
    }
  }
}

} // namespace
