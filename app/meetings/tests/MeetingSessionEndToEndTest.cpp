// A whole meeting session on real parts: the audio feed, a pocketsphinx transcriber per track,
// the on-device diariser, the snapshot store and orvindle-server on 127.0.0.1.
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/MeetingAnalysisClient.h"
#include "app/backend/SignupRequest.h"
#include "app/meetings/MeetingSessionCoordinator.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "app/meetings/live/MeetingFluidDiariser.h"
#include "app/meetings/live/MeetingStreamingTranscriber.h"
#include "base/ManualClock.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "common/MeetingJSONDecoder.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/diarisation/MeetingFluidDiariserEngine.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/SpeechAudioBufferRequest.h"
#include "server/ServerConfig.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

using namespace std::chrono_literals;

// The remote side's lines, half in one voice and half in another, and the owner's one line.
const std::vector<std::string> remoteLines{
    "the meeting starts with the quarterly numbers and the plan for next week",
    "we will review the open questions one by one",
    "the release is planned for the end of the month",
    "please send the report to the whole team before friday",
    "we should fix the login problem before the release",
    "i will write the notes and share them after the meeting",
    "the customers asked for a faster search page",
    "the support team will answer the open tickets",
    "the new design looks good to everyone in the room",
    "the budget for the next quarter is not final yet",
    "the server costs went down after the last change",
    "let us meet again next tuesday at ten"};
const std::string ownerLine = "hello world this is a test";
// Index into remoteLines of the line that Dialogue also mixes into the microphone. It must stay
// below remoteLines.size(), or no echo is made and the check that it is dropped proves nothing.
constexpr size_t echoedLine = 1;

// Builds one public rule whose alternatives are whole lines, as in "hello world this is a test |
// the meeting starts ... ;". The recogniser can thus return only complete known lines, which is
// what lets the test compare the owner's text exactly. A new line must be plain words, since
// characters such as | or ; have a meaning in JSGF.
std::string dialogueGrammar() {
  std::string grammar = "#JSGF V1.0;\ngrammar dialogue;\npublic <line> = " + ownerLine;
  for (const auto& line : remoteLines)
    grammar += " | " + line;
  return grammar + ";\n";
}

// Pocketsphinx limited to the dialogue's grammar, one utterance at a time: its decoder serves
// one task at a time, and a task started early would take the decoder from the one before.
class SerialRecognizer {
public:
  SerialRecognizer() : recognizer_(SpeechLocale{"en_US"}, parameters()) {}

  // `request` holds the whole utterance; `done` gets its text (empty when nothing was heard).
  void recognise(std::shared_ptr<SpeechAudioBufferRequest> request,
                 std::function<void(std::string)> done) {
    // The lock is held across startNext() and so across startTask(). The handler takes the same
    // non-recursive mutex, so it must not run inside the startTask() call itself.
    std::lock_guard lock(mutex_);
    waiting_.emplace_back(std::move(request), std::move(done));
    if (!busy_)
      startNext();
  }

private:
  static PocketSphinxParameters parameters() {
    PocketSphinxParameters p;
    p.carryMeanAcrossTasks = true; // one long recording, heard window by window
    p.grammar = dialogueGrammar();
    return p;
  }
  // Takes the oldest waiting request, or clears busy_ when there is none, so that the next
  // recognise() starts a task again.
  void startNext() { // under mutex_
    if (waiting_.empty()) {
      busy_ = false;
      return;
    }
    busy_ = true;
    // The pair is moved into locals before pop_front(), which destroys the queue's element.
    auto [request, done] = std::move(waiting_.front());
    waiting_.pop_front();
    // A once_flag can be neither copied nor moved, so the handler, which may be copied, shares it
    // through a pointer.
    auto finished = std::make_shared<std::once_flag>();
    current_ = recognizer_.startTask(
        request, [this, done = std::move(done), finished](const auto& result, const auto& error) {
          // Partial results are ignored. A final result or an error ends the task.
          if (!error && !(result && result->isFinal))
            return;
          // A task may report more than once after it has ended. Without this guard the request's
          // callback would run twice and a second task would start on a busy decoder.
          std::call_once(*finished, [&] {
            // Called before mutex_ is taken, so the callback may itself queue another request, and
            // before startNext(), so results arrive in the order of the requests.
            done(result ? result->formattedString : std::string());
            std::lock_guard lock(mutex_);
            startNext();
          });
        });
  }

  PocketSphinxRecognizer recognizer_;
  std::mutex mutex_;
  std::deque<std::pair<std::shared_ptr<SpeechAudioBufferRequest>, std::function<void(std::string)>>>
      waiting_;
  bool busy_ = false;
  // Holds the running task until the next one replaces it.
  std::shared_ptr<SpeechRecognitionTask> current_;
};

// A test engine: each stretch of speech between pauses of 600 ms is recognised and becomes one
// final segment.
class UtteranceSession final : public MeetingStreamingTranscriberSession {
public:
  UtteranceSession(MeetingTrack track, std::shared_ptr<MeetingTranscriptUpdateStream> updates,
                   SerialRecognizer& recognizer)
      : track_(track), updates_(std::move(updates)), recognizer_(recognizer) {}

  void start() override {}
  void append(const MeetingAudioChunk& chunk) override {
    double energy = 0;
    for (float s : chunk.samples)
      energy += double(s) * s;
    // The root mean square of the samples is compared with 0.01 of full scale. The check for an
    // empty chunk comes first and avoids a division by zero.
    const bool voiced = !chunk.samples.empty() && std::sqrt(energy / chunk.samples.size()) > 0.01;
    // Times come from sample positions, not from a clock. At 16000 samples a second, a chunk of
    // 1600 samples starting at 24000 runs from 1500 to 1600 ms.
    const int64_t startMs = chunk.startSample * 1000 / int64_t(chunk.sampleRate);
    const int64_t endMs =
        (chunk.startSample + int64_t(chunk.samples.size())) * 1000 / int64_t(chunk.sampleRate);
    if (voiced && !request_) {
      request_ = std::make_shared<SpeechAudioBufferRequest>();
      // The segment starts at the first loud chunk, although the audio sent for recognition begins
      // up to three chunks earlier.
      utteranceStart_ = startMs;
      // A word's quiet onset comes before the first loud chunk.
      for (const auto& earlier : preroll_)
        request_->append(earlier.samples.data(), earlier.samples.size(), earlier.sampleRate);
    }
    // Outside an utterance the last three quiet chunks are kept, and the oldest is dropped when a
    // fourth arrives.
    if (!request_) {
      preroll_.push_back(chunk);
      if (preroll_.size() > 3)
        preroll_.pop_front();
      return;
    }
    // These chunks are already in the request. Left here, they would be heard again at the start
    // of the next utterance.
    preroll_.clear();
    // Quiet chunks go in too while an utterance is open, so short pauses between words keep their
    // length.
    request_->append(chunk.samples.data(), chunk.samples.size(), chunk.sampleRate);
    if (voiced)
      lastVoice_ = endMs;
    else if (endMs - lastVoice_ >= 600)
      close();
  }
  // Closes an utterance cut off by the end of the audio, then waits for outstanding recognitions
  // so that their segments reach the stream before it is finished. The wait is in real time, not
  // on the test's ManualClock, and gives up after 60 seconds.
  void finish() override {
    if (request_)
      close();
    std::unique_lock lock(mutex_);
    pendingDone_.wait_for(lock, 60s, [&] { return pending_ == 0; });
    updates_->finish();
  }

private:
  void close() {
    // Emptying request_ lets the next loud chunk open a new utterance while this one is still
    // being recognised.
    auto request = std::exchange(request_, nullptr);
    request->endAudio();
    MeetingTranscriptSegment segment;
    // Gives "sys-1", "sys-2" and so on. The number is used up even if nothing is recognised, so
    // ids may have gaps.
    segment.id = (track_ == MeetingTrack::microphone ? "mic-" : "sys-") + std::to_string(++count_);
    segment.track = track_;
    segment.startMs = utteranceStart_;
    // The end is the last loud chunk, so the silence that closed the utterance is not counted.
    segment.endMs = lastVoice_;
    {
      // Counted before the request is handed over. Otherwise the callback could lower pending_
      // first, or finish() could see zero with work still to come.
      std::lock_guard lock(mutex_);
      ++pending_;
    }
    recognizer_.recognise(request, [this, segment](std::string text) mutable {
      // Unrecognised speech yields no segment but still lowers pending_, or finish() would wait
      // out its full time.
      if (!text.empty()) {
        segment.text = std::move(text);
        updates_->yield({segment});
      }
      // The segment is yielded before this point, so a count of zero means that the results are in
      // the stream. Notifying under the mutex keeps finish() from returning before notify_all()
      // has run.
      std::lock_guard lock(mutex_);
      --pending_;
      pendingDone_.notify_all();
    });
  }

  MeetingTrack track_;
  std::shared_ptr<MeetingTranscriptUpdateStream> updates_;
  SerialRecognizer& recognizer_;
  std::shared_ptr<SpeechAudioBufferRequest> request_;
  std::deque<MeetingAudioChunk> preroll_;
  int64_t utteranceStart_ = 0, lastVoice_ = 0;
  int count_ = 0;
  // Guards pending_ alone. The request, preroll, times and count have no lock, so calls to
  // append() and finish() must not overlap.
  std::mutex mutex_;
  std::condition_variable pendingDone_;
  int pending_ = 0;
};

// The dialogue as two tracks of float samples at espeak-ng's rate: the remote voices on the
// system track, the owner and an echo of one remote line on the microphone.
struct Dialogue {
  std::vector<float> system, microphone;
  double rate = 0;

  // Lays out both tracks on one timeline: twelve remote lines with a second of silence before
  // each, then the owner's line after the remote side has gone quiet. Both tracks end with the
  // same length.
  explicit Dialogue(const std::filesystem::path& folder) {
    auto speech = [&](const std::string& text, const std::string& voice) {
      auto spoken = testing::speak(text, folder, voice);
      rate = spoken.rate;
      std::vector<float> samples;
      for (auto s : spoken.samples)
        samples.push_back(float(s) / 32768.0f);
      return samples;
    };
    auto pause = [&](std::vector<float>& track, double seconds) {
      track.insert(track.end(), size_t(seconds * rate), 0.0f);
    };
    for (size_t i = 0; i < remoteLines.size(); ++i) {
      auto line = speech(remoteLines[i], i < remoteLines.size() / 2 ? "en+m3" : "en+f4");
      // A second of silence is more than the 600 ms that UtteranceSession needs to close an
      // utterance, so neighbouring lines do not merge.
      pause(system, 1.0);
      if (i == echoedLine) {
        // The system track does not hold the line yet, so its size is where the line will start.
        // The echo follows 0.1 s later at 0.4 of the level, which still counts as voiced where the
        // original's RMS is above 0.025.
        microphone.resize(system.size() + size_t(0.1 * rate), 0.0f);
        for (float s : line)
          microphone.push_back(s * 0.4f);
      }
      system.insert(system.end(), line.begin(), line.end());
    }
    pause(system, 1.0);
    microphone.resize(system.size(), 0.0f);
    auto owner = speech(ownerLine, "");
    microphone.insert(microphone.end(), owner.begin(), owner.end());
    // Long enough for the owner's utterance to close by silence, without waiting for finish().
    pause(microphone, 1.5);
    // The feeding loop takes its bound from the system track and subtracts the same position from
    // both sizes, so the lengths must be equal.
    system.resize(microphone.size(), 0.0f);
  }
};

class MeetingSessionEndToEndTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port, and waitForPort() tells which one it was.
    server = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        folder.path());
    auto port = server->waitForPort();
    ASSERT_TRUE(port) << server->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + ServerConfig::basePath;
    // Records each URL as it is sent, whatever the answer. The lock lets this hook run on another
    // thread while sentTo() counts.
    c.willSend = [this](const HttpRequest& r) {
      std::lock_guard lock(sentLock);
      sent.push_back(r.url);
    };
    api = std::make_unique<APIClient>(c, keychain, pool, apiMain);
    std::promise<Outcome<AuthResponse>> signedUp;
    api->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"ann@example.com", "Passw0rd", std::string("Ann"), true},
        [&](Outcome<AuthResponse> r) { signedUp.set_value(r); }, false);
    // Blocks until the callback has set the promise. Both live on this stack frame, so SetUp()
    // must not go on before then.
    auto auth = signedUp.get_future().get();
    ASSERT_TRUE(auth.ok()) << APIClient::describe(auth.error());
    // The client was built on this same keychain, so later requests can find the token there.
    keychain.save(auth.value().token, KeychainManager::tokenKey);
  }

  // Counts recorded URLs by their ending: "/insights" matches a path that ends so, but not one
  // followed by a query. The size check comes first because the subtraction would wrap for a
  // shorter URL.
  size_t sentTo(const std::string& ending) {
    std::lock_guard lock(sentLock);
    return size_t(std::count_if(sent.begin(), sent.end(), [&](const std::string& url) {
      return url.size() >= ending.size() &&
             url.compare(url.size() - ending.size(), ending.size(), ending) == 0;
    }));
  }

  // Members are destroyed in reverse order, so the server goes before the folder that holds its
  // database, and the client before its queue, pool and keychain.
  test::TempFolder folder;
  std::unique_ptr<test::ServerProcess> server;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  WorkerPool pool{2};
  SerialQueue apiMain{"api-main"};
  std::unique_ptr<APIClient> api;
  std::mutex sentLock;
  std::vector<std::string> sent;
};

TEST_F(MeetingSessionEndToEndTest, ASpokenDialogueBecomesAReviewedMeeting) {
  Dialogue dialogue(folder.path());
  ASSERT_GT(dialogue.rate, 0) << "espeak-ng made no speech";
  // One decoder per track, so that each decoder's adaptation follows its own track only.
  std::map<MeetingTrack, SerialRecognizer> recognizers;
  // Indexing builds each recogniser in place, as its mutex makes it immovable. Both exist before
  // the session starts, so the at() lookup in makeTranscriber never changes the map, and the
  // references held by the sessions stay valid.
  recognizers[MeetingTrack::microphone];
  recognizers[MeetingTrack::system];

  ManualClock clock;
  clock.setWallNow(std::chrono::system_clock::now());
  auto model = std::make_shared<MeetingLiveModel>();
  // Also the name under which the snapshot is looked up at the end of the test.
  model->sessionID.set("e2e-session");
  model->startedAt.set(clock.wallNow());
  auto store = std::make_shared<MeetingSessionStore>(folder / "MeetingSessions");
  MeetingSessionDependencies deps;
  deps.makeTranscriber = [&](MeetingTrack track) {
    return std::make_shared<MeetingStreamingTranscriber>(
        track, std::vector<std::string>{}, [&](MeetingTrack t, auto, auto updates, auto) {
          return std::make_unique<UtteranceSession>(t, updates, recognizers.at(t));
        });
  };
  deps.makeDiariser = [](MeetingTrack track, MeetingSessionDependencies::Turns onTurns) {
    return std::shared_ptr<MeetingDiarising>(MeetingFluidDiariser::onDevice(
        track, std::move(onTurns), MeetingFluidDiariserEngine::shared()));
  };
  deps.analysis = std::make_shared<MeetingAnalysisClient>(*api);
  deps.store = store;
  // Reading the time and sleeping use one clock, so the two agree for the coordinator.
  deps.now = &clock;
  deps.sleep = &clock;
  auto feed = MeetingAudioFeed::create();
  auto session = MeetingSessionCoordinator::start(model, deps, feed);
  ASSERT_TRUE(
      test::runUntil(clock, [&] { return model->phase.get() == MeetingSessionPhase::recording; }));

  // A tenth of a second of samples, for example 2205 at a rate of 22050.
  const size_t step = size_t(dialogue.rate / 10);
  for (size_t at = 0; at < dialogue.system.size(); at += step) {
    // Both tracks get the same stretch in turn, so neither runs ahead of the other by more than
    // one step.
    for (auto* track : {&dialogue.system, &dialogue.microphone}) {
      // The last step may be shorter: with 5000 samples and a step of 2205, the third buffer holds
      // 590.
      const size_t n = std::min(step, track->size() - at);
      auto buffer = PcmBuffer::make({dialogue.rate, 1}, n);
      std::copy_n(track->begin() + std::ptrdiff_t(at), n, buffer.channels[0].begin());
      buffer.frameLength = n;
      feed->append(buffer,
                   track == &dialogue.system ? MeetingTrack::system : MeetingTrack::microphone);
    }
    clock.runPending();
  }
  feed->finish();

  // Live: segments of both sides, two remote speakers, the analysis under way.
  auto published = [&](MeetingTrack track) {
    return std::count_if(model->segments.get().begin(), model->segments.get().end(),
                         [&](const auto& s) { return s.track == track; });
  };
  EXPECT_TRUE(test::runUntil(
      clock,
      [&] {
        // Eight of the twelve remote lines are enough, which leaves room for lines that are missed
        // or not yet recognised.
        return published(MeetingTrack::system) >= 8 && !model->speakers.get().empty() &&
               sentTo("/insights") >= 1;
      },
      120s))
      << published(MeetingTrack::system) << " system lines, " << model->speakers.get().size()
      << " speakers, " << sentTo("/analyse") << " analyses, " << sentTo("/insights")
      << " insight requests";
  EXPECT_GE(sentTo("/analyse"), 1u);
  // The end of the audio does not end the session; the phase changes after stop().
  EXPECT_EQ(model->phase.get(), MeetingSessionPhase::recording);

  bool stopped = false;
  session->stop([&] { stopped = true; });
  ASSERT_TRUE(test::runUntil(
      clock, [&] { return stopped; }, 120s));
  EXPECT_EQ(model->phase.get(), MeetingSessionPhase::awaitingReview);
  EXPECT_EQ(model->finalisingStep.get(), "Ready to review");
  // Analyses and insights may be requested repeatedly while live, but finalising must happen
  // exactly once.
  EXPECT_EQ(sentTo("/finalise"), 1u);

  // The owner's line stays; the microphone's copy of the remote line is gone.
  std::vector<std::string> microphone;
  for (const auto& s : model->segments.get())
    if (s.track == MeetingTrack::microphone)
      microphone.push_back(s.text);
  // Compares the whole list, so a surviving echo, a second microphone segment or a misheard word
  // fails here.
  EXPECT_EQ(microphone, std::vector<std::string>{ownerLine});
  std::set<std::string> remoteSpeakers;
  for (const auto& s : model->speakers.get())
    if (s.track == MeetingTrack::system)
      remoteSpeakers.insert(s.id);
  EXPECT_GE(remoteSpeakers.size(), 1u);

  const auto file = store->sessionDirectory("e2e-session") / "snapshot.json";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions, which must be read and write for
  // the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(text.str());
  ASSERT_TRUE(decoded);
  auto expected = *session->makeSnapshot();
  // The session began at a wall time with a fraction of a second, while the decoded time is
  // compared in whole seconds: 12:00:05.730 must match 12:00:05. The other fields are compared as
  // they are.
  expected.startedAt = std::chrono::time_point_cast<std::chrono::seconds>(expected.startedAt);
  EXPECT_EQ(*decoded, expected);
}

} // namespace
} // namespace orv
