// The application's meeting services on real parts: the two-track capture over a scripted sound
// server, the live audio feed and the session engine, with a scripted transcriber per track.
#include "app/shell/AppMeetingServices.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingSessionCoordinator.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/shell/AppMeetingPrompt.h"
#include "app/shell/AppMeetingSession.h"
#include "app/shell/tests/MeetingTone.h"
#include "app/shell/tests/MeetingTrackDoubles.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "common/MeetingLiveError.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::HearingTranscriber;
using testing::SilentDiariser;

// A backend that is out of reach: every call fails at once.
class UnreachableAnalysis final : public MeetingAnalysisClienting {
public:
  Cancellable analyse(MeetingAnalyseRequest, Completion<MeetingAnalyseResponse> done) override {
    return fail(done);
  }
  Cancellable insights(MeetingInsightsRequest, Completion<MeetingInsightsResponse> done) override {
    return fail(done);
  }
  Cancellable questions(MeetingQuestionsRequest,
                        Completion<MeetingQuestionsResponse> done) override {
    return fail(done);
  }
  Cancellable finalise(MeetingFinaliseRequest, Completion<MeetingFinaliseResponse> done) override {
    return fail(done);
  }

private:
  // Calls `done` before returning, so a caller sees the failure inside its own call, and the empty
  // Cancellable has nothing left to stop. The template lets one body serve all four response
  // types.
  template <class T> static Cancellable fail(const Completion<T>& done) {
    done(Outcome<T>::failure(MeetingLiveError::backend(0, "offline")));
    return {};
  }
};

// The member order matters: the coordinator is built from the clock, settings and prompt, and the
// model client from the HTTP session and pool, so those stand above their users.
class AppMeetingServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart; the removal clears what an
    // earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("orv-meeting-services-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1); // the capture's folder
    // A fixed wall time lets a test compare a start time exactly.
    clock.setWallNow(WallTime(std::chrono::seconds(1'800'000'000)));
    audio.setSources({mic, monitor});
    audio.setDefaultOutputMonitor(monitor);
  }
  void TearDown() override {
    // The settings file lies outside `dir` and is named by process, so removing the folder does
    // not reset it. Without this line a later test in the same process could start with a model
    // server already set.
    settings.remove(LocalModelParameters::addressKey);
    // The services go first and the clock then runs what their end has queued, while the fixture's
    // other members are still alive.
    services.reset();
    clock.runPending();
    fs::remove_all(dir);
  }

  // Builds the services from the test's parts. The lambdas capture the fixture and run later, when
  // a capture or a session is started, so a test may start several sessions after one call.
  void make() {
    AppMeetingServices::Parts parts;
    parts.makeCapture = [this] {
      return std::make_unique<MeetingCaptureService>(MeetingCaptureService::Environment{
          audio, [this] { return std::optional(mic); }, clock, clock, {}});
    };
    parts.sessionDependencies = [this] {
      MeetingSessionDependencies deps;
      deps.makeTranscriber = [this](MeetingTrack track) {
        // The assignment both keeps the transcriber in the map and returns it; a second session
        // replaces the entry for that track. Each track hears its own sentence, so a segment's
        // text tells which track it came from.
        return transcribers[track] = std::make_shared<HearingTranscriber>(
                   track,
                   std::vector<std::string>{track == MeetingTrack::microphone ? "we ship on friday"
                                                                              : "sounds good"});
      };
      deps.makeDiariser = [](MeetingTrack, MeetingSessionDependencies::Turns) {
        return std::make_shared<SilentDiariser>();
      };
      deps.analysis = std::make_shared<UnreachableAnalysis>();
      return deps;
    };
    parts.modelClient = modelClient;
    parts.readRoster = [] {
      MeetParticipantsReader::Roster roster;
      roster.others = {"Priya Shah", "Tom"};
      return roster;
    };
    services =
        std::make_unique<AppMeetingServices>(settings, clock, clock, coordinator, std::move(parts));
  }
  // Both tracks get `seconds` of a tone in 0.1 s buffers, in step with the clock.
  void play(double seconds) { testing::playMeetingTone(audio, clock, seconds); }
  size_t segmentsOf(const MeetingLiveModel& model, MeetingTrack track) const {
    const auto& all = model.segments.get();
    return size_t(
        std::count_if(all.begin(), all.end(), [track](const auto& s) { return s.track == track; }));
  }

  fs::path dir;
  ManualClock clock;
  // Built before SetUp runs, when `dir` is still empty, so the path starts from the temporary
  // folder itself.
  SettingsStore settings{fs::temp_directory_path() /
                         ("orv-meeting-services-settings-" + std::to_string(::getpid()) + ".json")};
  AppMeetingPrompt prompt; // logged: no display
  GoogleMeetRecordingCoordinator coordinator{{clock, clock, settings, prompt}};
  ScriptedAudioSystem audio;
  AudioSource mic{1, "mic", "Microphone", {16000, 1}};
  AudioSource monitor{2, "out.monitor", "Monitor of Output", {16000, 1}, true};
  std::map<MeetingTrack, std::shared_ptr<HearingTranscriber>> transcribers;
  test::RecordingServer modelServer;
  WorkerPool pool{2};
  HttpSession http;
  // The address is read from the settings through a lambda, so a test can set it after the fixture
  // has been built.
  std::shared_ptr<LocalModelClient> modelClient = LocalModelClient::make(
      http, pool, pool, [this] { return LocalModelParameters::fromSettings(settings); });
  std::unique_ptr<AppMeetingServices> services;
};

TEST_F(AppMeetingServicesTest, ARecordedMeetingGetsALiveModelAndTranscript) {
  make();
  EXPECT_EQ(services->startLiveSession(), nullptr) << "no capture runs yet";
  ASSERT_TRUE(services->startCapture().ok());
  auto session = services->startLiveSession();
  ASSERT_TRUE(session);
  auto model = session->model();
  ASSERT_TRUE(model);
  // 36 characters is the text form of a UUID: 32 hex digits and 4 hyphens.
  EXPECT_EQ(session->sessionID().size(), 36u) << session->sessionID();
  // Nothing has moved the manual clock since the session started, so the two times are equal to
  // the tick.
  EXPECT_EQ(model->startedAt.get(), clock.wallNow());
  EXPECT_EQ(services->meetingCapture().liveFeed != nullptr, true);
  ASSERT_TRUE(
      test::runUntil(clock, [&] { return model->phase.get() == MeetingSessionPhase::recording; }));

  // The captured tracks reach the session through the capture's live feed.
  play(3);
  // Segments arrive asynchronously after the tone has been played, so the test keeps running the
  // clock until both tracks have two; on a timeout the counts show which track fell short.
  ASSERT_TRUE(test::runUntil(clock,
                             [&] {
                               return segmentsOf(*model, MeetingTrack::microphone) >= 2 &&
                                      segmentsOf(*model, MeetingTrack::system) >= 2;
                             }))
      << segmentsOf(*model, MeetingTrack::microphone) << " mic, "
      << segmentsOf(*model, MeetingTrack::system) << " system";
  EXPECT_EQ(model->segments.get().front().text, "we ship on friday");

  // The stop path's order: live consumers off, the capture stopped (finishing the feed), the
  // feed detached, then the session finishes and awaits review.
  services->detachLiveConsumers();
  services->detachWindowConsumer();
  ASSERT_TRUE(services->stopCapture().ok());
  services->endLiveParts();
  EXPECT_EQ(services->meetingCapture().liveFeed, nullptr);
  bool finished = false;
  session->finish([&] { finished = true; });
  ASSERT_TRUE(test::runUntil(clock, [&] { return finished; }));
  // The session gets this far although each analysis call fails: an unreachable backend costs the
  // review cards but neither the finish nor the transcript.
  EXPECT_EQ(model->phase.get(), MeetingSessionPhase::awaitingReview);
  EXPECT_FALSE(session->hasReviewCards());
  EXPECT_GE(segmentsOf(*model, MeetingTrack::system), 2u);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The session engine a started session runs on, once it runs.
MeetingSessionCoordinator* engineOf(const std::shared_ptr<MeetingLiveSession>& session) {
  // The cast relies on the services handing out AppMeetingSession objects. The result is null
  // until the engine exists, so the tests check it before they follow it.
  return static_cast<AppMeetingSession&>(*session).coordinator();
}

TEST_F(AppMeetingServicesTest, TheOnDeviceAnalystIsOfferedOnlyWithAReadyLocalModelServer) {
  // The model list is what makes the server count as ready; other paths get an empty JSON object
  // as the chat answer. In the first round no address is set, so this script is not yet used.
  modelServer.script([](const test::RecordingServer::Recorded& r) {
    return r.target == "/v1/models" ? test::RecordingServer::modelList({"tiny"})
                                    : test::RecordingServer::chatCompletion("{}");
  });
  make();
  // Uses EXPECT because the lambda returns a value: a gtest ASSERT expands to a plain `return` and
  // compiles only where the result is void.
  auto startSession = [&] {
    EXPECT_TRUE(services->startCapture().ok());
    auto session = services->startLiveSession();
    EXPECT_TRUE(test::runUntil(
        clock, [&] { return session->model()->phase.get() == MeetingSessionPhase::recording; }));
    return session;
  };
  // Follows the stop order of the test above. An ASSERT that fails in here leaves the lambda, not
  // the whole test.
  auto endSession = [&](const std::shared_ptr<MeetingLiveSession>& session) {
    services->detachLiveConsumers();
    ASSERT_TRUE(services->stopCapture().ok());
    services->endLiveParts();
    bool finished = false;
    session->finish([&] { finished = true; });
    ASSERT_TRUE(test::runUntil(clock, [&] { return finished; }));
  };

  // No local model server set up: the backend analyses, and the roster names speakers.
  auto session = startSession();
  ASSERT_TRUE(engineOf(session));
  // The on-device analyst and the scheduler exclude each other: in each of the three rounds
  // exactly one of them is present.
  EXPECT_EQ(engineOf(session)->deps.onDevice, nullptr);
  EXPECT_TRUE(engineOf(session)->hasScheduler());
  // The resolver can appear after the recording phase has begun, so it is awaited before the names
  // are read.
  ASSERT_TRUE(test::runUntil(clock, [&] { return engineOf(session)->hasResolver(); }));
  EXPECT_EQ(engineOf(session)->rosterNames(), (std::vector<std::string>{"Priya Shah", "Tom"}));
  endSession(session);

  // A ready server: the device analyses and the backend is never asked.
  settings.set(LocalModelParameters::addressKey,
               "http://127.0.0.1:" + std::to_string(modelServer.port()));
  session = startSession();
  ASSERT_TRUE(engineOf(session));
  EXPECT_NE(engineOf(session)->deps.onDevice, nullptr);
  EXPECT_FALSE(engineOf(session)->hasScheduler());
  endSession(session);
  EXPECT_EQ(session->model()->phase.get(), MeetingSessionPhase::awaitingReview);

  // A server that does not answer: the backend path again.
  modelServer.script([](const test::RecordingServer::Recorded&) {
    // The address stays set while the model list now fails with 503, so it is the server's answer,
    // not the setting, that decides which analyst is used.
    return test::RecordingServer::Reply{503, ""};
  });
  session = startSession();
  ASSERT_TRUE(engineOf(session));
  EXPECT_EQ(engineOf(session)->deps.onDevice, nullptr);
  EXPECT_TRUE(engineOf(session)->hasScheduler());
  endSession(session);
}

TEST_F(AppMeetingServicesTest, AStopBeforeTheAnalystsServerAnswersFinishesOnceTheSessionRuns) {
  // The server holds its answer until the stop has been asked for.
  std::atomic<bool> answer{false};
  // The handler blocks a thread of the server, not the test's, which is why the flag is atomic.
  modelServer.script([&answer](const test::RecordingServer::Recorded& r) {
    while (!answer)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return r.target == "/v1/models" ? test::RecordingServer::modelList({"tiny"})
                                    : test::RecordingServer::chatCompletion("{}");
  });
  settings.set(LocalModelParameters::addressKey,
               "http://127.0.0.1:" + std::to_string(modelServer.port()));
  make();
  ASSERT_TRUE(services->startCapture().ok());
  auto session = services->startLiveSession();
  // The session is handed out at once, in its preparing phase, and the engine follows when the
  // server's readiness is known.
  EXPECT_EQ(engineOf(session), nullptr) << "the server has not answered";
  EXPECT_EQ(session->model()->phase.get(), MeetingSessionPhase::preparing);
  bool finished = false;
  // Finish has to be asked for before `answer` is set; the other way round the engine might
  // already run and the early stop would go untested.
  session->finish([&] { finished = true; });
  answer = true;
  services->detachLiveConsumers();
  ASSERT_TRUE(services->stopCapture().ok());
  services->endLiveParts();
  ASSERT_TRUE(test::runUntil(clock, [&] { return finished; }));
  // The session the stop arrived before ends as soon as it records.
  EXPECT_TRUE(test::runUntil(
      clock, [&] { return session->model()->phase.get() == MeetingSessionPhase::awaitingReview; }));
  // The early stop does not cancel the start: the engine is still made, records, and then
  // finishes.
  EXPECT_TRUE(engineOf(session));
}

} // namespace
} // namespace orv
