/*
 * Runs the final pass over a take's audio against a store with a scripted recogniser, and checks
 * how it can end. The audio is collected up to a cap, turned into 16 kHz samples and given to the
 * store, in a race with a deadline; the outcome arrives through a callback. The deadline follows
 * the bench's manual clock, so a test advances the clock itself and then pumps until the result is
 * there. A pass that timed out does not free the store: it stays busy until the recogniser has
 * returned.
 */
#include "WhisperStoreTestSupport.h"

#include "app/dictation/transcription/WhisperFinalPass.h"
#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include <cstring>

using namespace orv;
using namespace orv::test;

namespace {

// `seconds` of a 24 kHz tone as the take's 16-bit bytes.
std::string pcm24k(double seconds, float amplitude = 0.3f) {
  // One second makes 24000 samples, or 48000 bytes in the machine's own byte order. The amplitude
  // must stay within 1, or the value would not fit into 16 bits.
  std::string bytes;
  for (size_t i = 0; i < size_t(seconds * 24000); ++i) {
    auto v = int16_t(amplitude * 32767 * std::sin(2 * M_PI * 440.0 * double(i) / 24000.0));
    bytes.append(reinterpret_cast<const char*>(&v), 2);
  }
  return bytes;
}

std::vector<uint8_t> bytesOf(std::initializer_list<int16_t> samples) {
  std::vector<uint8_t> out(samples.size() * 2);
  std::memcpy(out.data(), samples.begin(), out.size());
  return out;
}

using Result = WhisperFinalPass::Result;

// One pass and its outcome. The callback holds `this`, so the object must stay where it was built,
// and must not be copied or destroyed while an outcome can still arrive.
struct Pass {
  std::optional<Outcome<Result>> outcome;
  std::shared_ptr<DeadlineRace<std::string>> race;

  Pass(StoreBench& bench, WhisperTranscribing* whisper, const WhisperTakeAudio& audio,
       double deadline = 3.5, std::optional<std::string> language = std::nullopt) {
    race = WhisperFinalPass::run(whisper, audio, language, deadline, bench.clock, bench.clock,
                                 [this](Outcome<Result> o) { outcome = o; });
  }
  bool finished(StoreBench& bench) {
    return pumpUntil(bench.clock, [&] { return outcome.has_value(); });
  }
  // An enum error must match in value; for another type, such as RaceCancelled, the type alone
  // decides. A pass that has no outcome yet, or that succeeded, counts as not failed.
  template <class E> bool failedWith(E expected) const {
    if (!outcome || outcome->ok())
      return false;
    try {
      // The outcome holds an exception pointer, whose type can be found only by throwing it again
      // and catching it.
      std::rethrow_exception(outcome->error());
    } catch (const E& e) {
      if constexpr (std::is_enum_v<E>)
        return e == expected;
      return true;
    } catch (...) {
      return false;
    }
  }
};

} // namespace

TEST(WhisperTakeAudio, AppendStopsAtTheCap) {
  // With a cap of 10, six bytes and then four fit exactly. `append` returns true once, at the step
  // into overflow, while `overflowed()` stays true. The bytes taken before that are kept.
  WhisperTakeAudio audio(10);
  EXPECT_FALSE(audio.append(""));
  EXPECT_FALSE(audio.append("abcdef"));
  EXPECT_FALSE(audio.append("ghij")); // exactly at the cap
  EXPECT_TRUE(audio.append("k"));     // the first that does not fit
  EXPECT_FALSE(audio.append("l"));    // later ones: false
  EXPECT_FALSE(audio.append(""));
  EXPECT_TRUE(audio.overflowed());
  auto bytes = audio.bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdefghij");
}

TEST(WhisperFinalPass, Samples16k) {
  EXPECT_TRUE(WhisperFinalPass::samples16k({}, 16000).empty());
  EXPECT_TRUE(WhisperFinalPass::samples16k({0x12}, 16000).empty());
  auto odd = bytesOf({-32768, 16384, 0});
  odd.push_back(0x7F); // an odd last byte is ignored
  // Samples are divided by 32768: -32768 becomes -1.0 and 16384 becomes 0.5. At 16000 Hz there is
  // nothing to resample, so the values can be compared exactly.
  EXPECT_EQ(WhisperFinalPass::samples16k(odd, 16000), (std::vector<float>{-1.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(WhisperFinalPass::samples16k(bytesOf({1, 2}), 0).empty());
  auto tone = pcm24k(1.0);
  auto converted =
      WhisperFinalPass::samples16k(std::vector<uint8_t>(tone.begin(), tone.end()), 24000);
  // 24000 samples at 24 kHz become about 16000 at 16 kHz; the tolerance of 16 samples is one
  // millisecond.
  EXPECT_NEAR(double(converted.size()), 16000.0, 16.0); // the converter's tail included
  float peak = 0;
  for (float s : converted)
    peak = std::max(peak, std::fabs(s));
  // Resampling must leave the level alone: the tone went in with an amplitude of 0.3.
  EXPECT_NEAR(peak, 0.3f, 0.02f);
}

TEST(WhisperFinalPass, RefusalsBeforeTheRecogniser) {
  StoreBench bench(/*realWorker=*/true);
  WhisperTakeAudio overflowed(4);
  // Three bytes fit under the cap of 4, the next two do not, so this audio is marked as overflowed
  // for all the passes below.
  overflowed.append("123");
  overflowed.append("45");
  // Not ready: no store, a store still idle, a busy store; the audio is not looked at (it
  // would give "whisper-overflow").
  {
    Pass pass(bench, nullptr, overflowed);
    ASSERT_TRUE(pass.finished(bench));
    EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::notReady));
  }
  {
    Pass pass(bench, bench.store.get(), overflowed);
    ASSERT_TRUE(pass.finished(bench));
    EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::notReady));
  }
  bench.makeReady();
  // Holds the recogniser inside the next call, which keeps the store busy while a pass asks for
  // it.
  bench.kit->hold();
  bench.store->transcribeSamples(toneInSilence(1, 0, 1), "en", Cancellable{}, [](auto) {});
  {
    Pass pass(bench, bench.store.get(), overflowed);
    ASSERT_TRUE(pass.finished(bench));
    EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::notReady));
  }
  bench.kit->release();
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->isReady(); }));

  WhisperTakeAudio fine(1 << 20);
  fine.append(pcm24k(1.0));
  {
    Pass pass(bench, bench.store.get(), fine, 3.5, "xx"); // not among the model's languages
    ASSERT_TRUE(pass.finished(bench));
    EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::language));
  }
  {
    // The same audio that gave `notReady` three times now gives `overflow`, which shows that the
    // store is checked first.
    Pass pass(bench, bench.store.get(), overflowed);
    ASSERT_TRUE(pass.finished(bench));
    EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::overflow));
  }
  {
    // One byte is half a sample, so no audio is left and the pass ends as `empty`.
    WhisperTakeAudio oneByte(10);
    oneByte.append("x");
    Pass pass(bench, bench.store.get(), oneByte);
    ASSERT_TRUE(pass.finished(bench));
    EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::empty));
  }
  EXPECT_EQ(bench.kit->calls().size(), 1u); // only the busy transcription reached it
}

TEST(WhisperFinalPass, OutcomesOfTheRecogniser) {
  using Script = ScriptedWhisperRecognizer::Script;
  auto reply = [](std::string text) -> Script {
    return [text](const ScriptedWhisperRecognizer::Call&) {
      return std::vector<WhisperResult>{{text}};
    };
  };
  // Takes the error by its own type, so the script throws exactly that type and the pass can tell
  // its own errors from the recogniser's.
  auto throwing = [](auto error) -> Script {
    return [error](const ScriptedWhisperRecognizer::Call&) -> std::vector<WhisperResult> {
      throw error;
    };
  };
  // Each row sets either `text` or `error`; the loop reads `error` without a check when there is
  // no text. A WhisperFinalPassError thrown by the recogniser comes through unchanged, and other
  // exceptions become `engine`.
  struct Case {
    const char* name;
    Script script;
    std::optional<std::string> text;
    std::optional<WhisperFinalPassError> error;
  } cases[] = {
      {"text, trimmed", reply("  Ship the build.\n"), "Ship the build.", std::nullopt},
      {"only white space", reply(" \n "), std::nullopt, WhisperFinalPassError::empty},
      {"only a phantom phrase", reply("Thank you."), std::nullopt, WhisperFinalPassError::empty},
      {"the store's own error", throwing(WhisperFinalPassError::empty), std::nullopt,
       WhisperFinalPassError::empty},
      {"a recogniser failure",
       throwing(WhisperRecognizerError(WhisperRecognizerError::Code::transcription, "x")),
       std::nullopt, WhisperFinalPassError::engine},
      {"any other failure", throwing(std::runtime_error("x")), std::nullopt,
       WhisperFinalPassError::engine},
  };
  for (auto& c : cases) {
    StoreBench bench(/*realWorker=*/true);
    bench.makeReady();
    bench.kit->script(c.script);
    WhisperTakeAudio audio(1 << 20);
    audio.append(pcm24k(1.0));
    // Taken before the clock moves on by a second, so that the end of the pass is strictly later
    // than this time.
    WallTime before = bench.clock.wallNow();
    bench.clock.advanceSeconds(1);
    Pass pass(bench, bench.store.get(), audio, 3.5, "en");
    ASSERT_TRUE(pass.finished(bench)) << c.name;
    if (c.text) {
      ASSERT_TRUE(pass.outcome->ok()) << c.name;
      EXPECT_EQ(pass.outcome->value().text, *c.text);
      EXPECT_GE(pass.outcome->value().elapsedMilliseconds, 0);
    } else {
      EXPECT_TRUE(pass.failedWith(*c.error)) << c.name;
    }
    // Every finished pass, successful or not, moves the last pass forward.
    ASSERT_TRUE(bench.store->warmth().lastPassEndedAt()) << c.name;
    EXPECT_GT(*bench.store->warmth().lastPassEndedAt(), before) << c.name;
    auto call = bench.kit->calls().at(0);
    EXPECT_EQ(call.user, WhisperUser::finalPass);
    EXPECT_EQ(call.options.language, "en");
  }
}

TEST(WhisperFinalPass, ATimedOutPassKeepsTheStoreBusyUntilTheRecogniserReturns) {
  StoreBench bench(/*realWorker=*/true);
  bench.makeReady();
  // The recogniser ignores its cancellation here, so it goes on after the deadline until it is
  // released.
  bench.kit->hold(/*deafToCancellation=*/true);
  WhisperTakeAudio audio(1 << 20);
  audio.append(pcm24k(10.0));
  Pass pass(bench, bench.store.get(), audio, 3.5);
  // The clock may move only once the recogniser has been called; otherwise the deadline could pass
  // before there is a running call to outlast it.
  ASSERT_TRUE(bench.kit->waitForCalls(1));
  // 3.4 s is just inside the deadline of 3.5 s, and the 0.1 s added below reaches it.
  bench.clock.advanceSeconds(3.4);
  bench.clock.runPending();
  EXPECT_FALSE(pass.outcome);
  bench.clock.advanceSeconds(0.1);
  ASSERT_TRUE(pass.finished(bench));
  EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::timedOut));
  EXPECT_FALSE(bench.store->isReady());
  // The pass has already reported its timeout, but its call is still counted until the recogniser
  // returns.
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 1);
  {
    WhisperTakeAudio next(1 << 20);
    next.append(pcm24k(1.0));
    // A new pass is refused at once with `notReady`; it does not queue behind the abandoned call.
    Pass second(bench, bench.store.get(), next);
    ASSERT_TRUE(second.finished(bench));
    EXPECT_TRUE(second.failedWith(WhisperFinalPassError::notReady));
  }
  bench.kit->release();
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->isReady(); }));
}

TEST(WhisperFinalPass, TheLosingRecogniserIsCancelled) {
  StoreBench bench(/*realWorker=*/true);
  bench.makeReady();
  bench.kit->hold(); // hears its cancellation, as whisper.cpp's abort callback does
  WhisperTakeAudio audio(1 << 20);
  audio.append(pcm24k(2.0));
  Pass pass(bench, bench.store.get(), audio, 1.0);
  ASSERT_TRUE(bench.kit->waitForCalls(1));
  bench.clock.advanceSeconds(1.0);
  ASSERT_TRUE(pass.finished(bench));
  EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::timedOut));
  // The recogniser stops without being released, and the store is free again.
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->isReady(); }));
}

TEST(WhisperFinalPass, ACancelledTakePassesTheCancellationOn) {
  StoreBench bench(/*realWorker=*/true);
  bench.makeReady();
  bench.kit->hold();
  WhisperTakeAudio audio(1 << 20);
  audio.append(pcm24k(2.0));
  Pass pass(bench, bench.store.get(), audio, 10.0);
  ASSERT_TRUE(bench.kit->waitForCalls(1));
  // Cancels through the race, with a deadline of 10 s still ahead. The caller gets RaceCancelled
  // and not `timedOut`, and the held recogniser stops without a release.
  pass.race->cancel();
  ASSERT_TRUE(pass.finished(bench));
  EXPECT_TRUE(pass.failedWith(RaceCancelled{}));
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->isReady(); }));
}

TEST(WhisperFinalPass, APassWaitsForARunningWarmUpWithinItsDeadline) {
  for (bool warmUpEndsInTime : {true, false}) {
    StoreBench bench(/*realWorker=*/true);
    bench.makeReady();
    // Sets the scene for a warm-up: a pass has ended and 120 s have gone by, after which a key
    // press starts one.
    bench.store->warmth().noteLastPassEnded(bench.clock.wallNow());
    bench.clock.advanceSeconds(120);
    bench.kit->hold();
    ASSERT_TRUE(bench.store->warmUpOnKeyDown());
    // Waits until the warm-up is inside the held recogniser, so that the pass below really finds
    // it running.
    ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.kit->calls().size() == 1; }));
    WhisperTakeAudio audio(1 << 20);
    audio.append(pcm24k(1.0));
    Pass pass(bench, bench.store.get(), audio, 3.5);
    // The deadline counts from the start of the pass, waiting included: after 1.0 s there are 2.5
    // s left for the recogniser, after 3.5 s nothing.
    bench.clock.advanceSeconds(warmUpEndsInTime ? 1.0 : 3.5);
    if (warmUpEndsInTime) {
      EXPECT_EQ(bench.kit->calls().size(), 1u); // the pass has not started yet
      bench.kit->release();
      ASSERT_TRUE(pass.finished(bench));
      ASSERT_TRUE(pass.outcome->ok());
      EXPECT_EQ(bench.kit->calls().back().user, WhisperUser::finalPass);
    } else {
      ASSERT_TRUE(pass.finished(bench));
      EXPECT_TRUE(pass.failedWith(WhisperFinalPassError::timedOut));
      EXPECT_EQ(bench.kit->calls().size(), 1u); // the waiting cost the whole deadline
      bench.kit->release();
      // The pass is over but the warm-up was still held; let it end before this round's bench is
      // destroyed.
      ASSERT_TRUE(pumpUntil(bench.clock, [&] { return !bench.store->warmth().running(); }));
    }
  }
}
