/*
 * Tests live dictation through SpeechRecognitionService, mostly with a scripted recogniser and a
 * hand-moved main queue. A start opens the microphone gate and a recognition task, microphone
 * buffers go into that task's request, and results come back through its handler to liveTranscript
 * once the main queue has run. A final result, an error, a stop or a new start ends the session,
 * and late results of an ended one must not reach the text. The last test sends spoken audio
 * through PocketSphinx.
 */
#include "app/dictation/transcription/SpeechRecognitionService.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "base/ManualClock.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/speech/ScriptedSpeechSystem.h"

#include <gtest/gtest.h>
#include <thread>

namespace orv {
namespace {

// The service is built from system and main, so it is declared after them and destroyed before
// them.
struct ServiceFixture {
  ScriptedSpeechSystem system;
  ManualClock main;
  std::unique_ptr<SpeechRecognitionService> service;
  std::shared_ptr<MicrophoneBufferGate> gate = std::make_shared<MicrophoneBufferGate>();

  ServiceFixture() {
    service = std::make_unique<SpeechRecognitionService>(SpeechLocale{"en_US"}, system, main);
    service->setMicrophoneBufferGate(gate);
  }
  // Returns nullopt if the callback has not run by the end of the call. The callback writes to a
  // local variable, so use this only where permission is already decided and the answer cannot
  // come later.
  std::optional<bool> start() {
    std::optional<bool> started;
    service->startLiveTranscription([&started](bool ok) { started = ok; });
    main.runPending();
    return started;
  }
  // The recogniser answers the n-th task (on its own thread in life; here, directly).
  void answer(size_t n, std::string text, bool final, bool error = false) {
    // n counts the tasks of all sessions in the fixture, so an ended session's handler can still
    // be called: after a second start, 0 is the old one and 1 the new.
    auto task = system.recognizer->tasks().at(n);
    std::optional<SpeechRecognitionError> e;
    if (error)
      e = SpeechRecognitionError{};
    task.handler(SpeechRecognitionResult{std::move(text), {}, final}, e);
    main.runPending();
  }
};

TEST(SpeechRecognitionServiceTest, ASecondStartEndsTheFirstAndItsLateResultsAreIgnored) {
  ServiceFixture f;
  EXPECT_TRUE(f.service->isAvailable());
  EXPECT_EQ(f.start(), true);
  EXPECT_TRUE(f.gate->open());
  f.answer(0, "hello", false);
  EXPECT_EQ(f.service->liveTranscript(), "hello");
  EXPECT_EQ(f.start(), true);
  // The second start itself ends the first session: its task is cancelled, its request closed and
  // its text cleared.
  EXPECT_TRUE(*f.system.recognizer->tasks().at(0).cancelled);
  EXPECT_TRUE(f.system.recognizer->tasks().at(0).request->hasEnded());
  EXPECT_EQ(f.service->liveTranscript(), "");
  // This result is final, so unless it is matched to its own session it would end the second one
  // as well as overwrite the text.
  f.answer(0, "stale words", true); // the first session's late result
  EXPECT_EQ(f.service->liveTranscript(), "");
  EXPECT_TRUE(f.service->isLiveTranscribing());
  f.answer(1, "fresh", false);
  EXPECT_EQ(f.service->liveTranscript(), "fresh");
}

TEST(SpeechRecognitionServiceTest, FinalResultOrErrorEndsTheSessionAndClosesTheGate) {
  ServiceFixture f;
  f.start();
  f.answer(0, "all done", true);
  EXPECT_EQ(f.service->liveTranscript(), "all done");
  EXPECT_FALSE(f.service->isLiveTranscribing());
  EXPECT_FALSE(f.gate->open());

  f.start();
  f.answer(1, "partial", false);
  // An error ends the session as a final result does, but the text heard so far stays.
  f.answer(1, "partial", false, true);
  EXPECT_EQ(f.service->liveTranscript(), "partial");
  EXPECT_FALSE(f.service->isLiveTranscribing());
}

TEST(SpeechRecognitionServiceTest, StopKeepsOrClearsTheTextAndBuffersFlowOnlyInASession) {
  ServiceFixture f;
  float samples[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  f.service->appendMicrophoneBuffer(samples, 4, 24000); // no session: dropped
  f.start();
  f.service->appendMicrophoneBuffer(samples, 4, 24000);
  std::vector<SpeechAudioBufferRequest::Chunk> received;
  // The request keeps its chunks until a reader attaches and then hands them over at once. Just
  // one arrives, so the buffer sent before the start was not saved up.
  f.system.recognizer->tasks().at(0).request->attach(
      [&](SpeechAudioBufferRequest::Chunk c, bool) { received.push_back(std::move(c)); });
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].sampleRate, 24000);
  f.answer(0, "kept", false);
  f.service->stopLiveTranscription(false);
  EXPECT_EQ(f.service->liveTranscript(), "kept");
  EXPECT_FALSE(f.gate->open());
  // Clearing works without a running session too: the stop before this one had already ended it.
  f.service->stopLiveTranscription(true);
  EXPECT_EQ(f.service->liveTranscript(), "");
}

TEST(SpeechRecognitionServiceTest, StopWhileWaitingForPermissionStartsNothing) {
  ServiceFixture f;
  f.system.status = SpeechAuthorizationStatus::notDetermined;
  auto service =
      std::make_unique<SpeechRecognitionService>(SpeechLocale{"en_US"}, f.system, f.main);
  std::optional<bool> started;
  service->startLiveTranscription([&](bool ok) { started = ok; });
  // The stop comes while the permission question is still open, so the grant that follows must not
  // open a session.
  service->stopLiveTranscription(true);
  f.system.answer(SpeechAuthorizationStatus::authorized);
  f.main.runPending();
  // The callback still runs, with false, so the caller is not left waiting; the optional tells
  // this from no answer.
  EXPECT_EQ(started, false);
  EXPECT_TRUE(f.system.recognizer->tasks().empty());

  // Refused permission: false, and nothing started either.
  f.system.status = SpeechAuthorizationStatus::notDetermined;
  auto refused =
      std::make_unique<SpeechRecognitionService>(SpeechLocale{"en_US"}, f.system, f.main);
  refused->startLiveTranscription([&](bool ok) { started = ok; });
  f.system.answer(SpeechAuthorizationStatus::denied);
  f.main.runPending();
  EXPECT_EQ(started, false);
  EXPECT_EQ(refused->authorizationStatus(), SpeechAuthorizationStatus::denied);
  EXPECT_FALSE(refused->isAvailable());
}

TEST(SpeechRecognitionServiceTest, AssigningTheGateSetsItToTheSessionState) {
  ServiceFixture f;
  auto other = std::make_shared<MicrophoneBufferGate>();
  other->setOpen(true);
  // A gate is brought into line when it is assigned, without waiting for the next start or stop:
  // this open one closes because no session runs, and the third opens in the middle of one.
  f.service->setMicrophoneBufferGate(other);
  EXPECT_FALSE(other->open());
  f.start();
  auto third = std::make_shared<MicrophoneBufferGate>();
  f.service->setMicrophoneBufferGate(third);
  EXPECT_TRUE(third->open());
}

TEST(SpeechRecognitionServiceTest, RecognisesRecorderShapedBuffersExactly) {
  test::SpokenAudio audio(test::tempFolder("live"));
  PocketSphinxParameters parameters;
  parameters.grammar = test::kPhraseGrammar;
  PocketSphinxSpeechSystem system(parameters);
  ManualClock main;
  SpeechRecognitionService service({"en_US"}, system, main);
  ASSERT_TRUE(service.isAvailable());
  std::optional<bool> started;
  service.startLiveTranscription([&](bool ok) { started = ok; });
  // The start has answered before the call returns, so the queue need not run first.
  ASSERT_EQ(started, true);
  // The recorder's buffers: 24 kHz float mono, 100 ms each, then half a second of silence.
  std::vector<float> samples = audio.samples24k;
  samples.insert(samples.end(), 12000, 0.0f);
  // The last buffer may be shorter: 50000 samples would give 20 buffers of 2400 and one of 2000.
  for (size_t at = 0; at < samples.size(); at += 2400)
    service.appendMicrophoneBuffer(samples.data() + at, std::min<size_t>(2400, samples.size() - at),
                                   24000);
  // The recogniser finishes once the audio ends; the request is ended as the take's end does.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool sawPartial = false;
  while (service.liveTranscript() != test::kSpokenSentence &&
         std::chrono::steady_clock::now() < deadline) {
    // Results wait on main until they are run here. Without this the transcript would not change,
    // and the loop would use up its 60 s.
    main.runPending();
    sawPartial = sawPartial || !service.liveTranscript().empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The loop also ends at the deadline, so the text is compared once more to tell a match from a
  // time-out.
  EXPECT_EQ(service.liveTranscript(), test::kSpokenSentence);
  EXPECT_TRUE(sawPartial);
  service.stopLiveTranscription(false);
}

} // namespace
} // namespace orv
