// The note player on a scripted player and a cache whose replies the test hands out, then on a
// PulseAudio server of the test's own with a real sealed recording.
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/notes/NotesCacheManager.h"
#include "base/ManualClock.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/PulseAudioPlayer.h"
#include "platform/audio/ScriptedAudioPlayer.h"
#include "platform/audio/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <future>

namespace orv {
namespace {

using Ids = std::optional<int64_t>;

// Loads wait until the test delivers them, in any order.
struct SlowAudioCache {
  struct Pending {
    int64_t noteId;
    NoteAudioPlaybackController::AudioReply reply;
  };
  NoteAudioPlaybackController::LoadAudio loader() {
    return [this](int64_t noteId, int64_t, NoteAudioPlaybackController::AudioReply reply) {
      pending.push_back({noteId, std::move(reply)});
    };
  }
  // Answers the oldest load of `noteId`: its bytes, or none for a missing file.
  void deliver(int64_t noteId, std::optional<std::string> bytes) {
    for (auto it = pending.begin(); it != pending.end(); ++it)
      if (it->noteId == noteId) {
        auto reply = std::move(it->reply);
        pending.erase(it);
        std::thread([&] { reply(bytes); }).join(); // as the cache's queue would
        return;
      }
    ADD_FAILURE() << "no load of note " << noteId;
  }
  std::deque<Pending> pending;
};

class PlaybackTableTest : public ::testing::Test {
public:
  struct State {
    Ids active;
    bool playing;
    Ids loading;
    Ids error;
    bool operator==(const State&) const = default;
  };

protected:
  State state() const {
    return {player.activeNoteId.get(), player.isPlaying.get(), player.loadingNoteId.get(),
            player.playbackErrorNoteId.get()};
  }
  void arrive(int64_t noteId, std::optional<std::string> bytes) {
    cache.deliver(noteId, std::move(bytes));
    clock.runPending();
  }

  ManualClock clock;
  SlowAudioCache cache;
  ScriptedAudioPlayerFactory players;
  NoteAudioPlaybackController player{cache.loader(), players, clock};
};

const PlaybackTableTest::State kIdle{std::nullopt, false, std::nullopt, std::nullopt};

TEST_F(PlaybackTableTest, ALaterTapWinsOverASlowerLoad) {
  player.toggle(1, 9);
  EXPECT_EQ(state(), (State{std::nullopt, false, 1, std::nullopt}));
  player.toggle(2, 9); // B before A arrives
  arrive(1, "A");
  EXPECT_EQ(state(), (State{std::nullopt, false, 2, std::nullopt}));
  EXPECT_TRUE(players.made.empty()); // A's bytes were dropped unopened
  arrive(2, "B");
  EXPECT_EQ(state(), (State{2, true, std::nullopt, std::nullopt}));
  EXPECT_EQ(players.calls(), (std::vector<std::string>{"B:prepare", "B:play"}));
}

TEST_F(PlaybackTableTest, TwoTapsWhileLoadingPlayTheFirstArrivalOnly) {
  player.toggle(1, 9);
  player.toggle(1, 9);
  ASSERT_EQ(cache.pending.size(), 2u);
  EXPECT_EQ(state(), (State{std::nullopt, false, 1, std::nullopt}));
  arrive(1, "first");
  arrive(1, "second");
  EXPECT_EQ(state(), (State{1, true, std::nullopt, std::nullopt}));
  EXPECT_EQ(players.calls(), (std::vector<std::string>{"first:prepare", "first:play"}));
}

TEST_F(PlaybackTableTest, TapsOnThePlayingNotePauseAndResumeTheSamePlayer) {
  player.toggle(1, 9);
  arrive(1, "A");
  player.toggle(1, 9);
  EXPECT_EQ(state(), (State{1, false, std::nullopt, std::nullopt}));
  player.toggle(1, 9);
  EXPECT_EQ(state(), (State{1, true, std::nullopt, std::nullopt}));
  EXPECT_EQ(players.calls(),
            (std::vector<std::string>{"A:prepare", "A:play", "A:pause", "A:play"}));
  // Another note stops the first before its own load.
  player.toggle(2, 9);
  EXPECT_EQ(state(), (State{std::nullopt, false, 2, std::nullopt}));
  EXPECT_EQ(players.calls().back(), "A:destroyed");
}

TEST_F(PlaybackTableTest, AFailedLoadMarksTheNoteForFourSecondsOrUntilTheNextTap) {
  for (bool undecodable : {false, true}) {
    SCOPED_TRACE(undecodable ? "bytes that do not decode" : "no file");
    player.toggle(3, 9);
    if (undecodable)
      players.undecodable.insert("junk");
    arrive(3, undecodable ? std::optional<std::string>("junk") : std::nullopt);
    EXPECT_EQ(state(), (State{std::nullopt, false, std::nullopt, 3}));
    clock.advanceSeconds(3.9);
    EXPECT_EQ(player.playbackErrorNoteId.get(), Ids(3));
    clock.advanceSeconds(0.1);
    EXPECT_EQ(state(), kIdle);
  }
  // A tap on another note clears the mark at once, and the old timer leaves the new mark alone.
  player.toggle(3, 9);
  arrive(3, std::nullopt);
  clock.advanceSeconds(2);
  player.toggle(4, 9);
  EXPECT_EQ(player.playbackErrorNoteId.get(), std::nullopt);
  arrive(4, std::nullopt);
  clock.advanceSeconds(2); // the first mark's time is up
  EXPECT_EQ(player.playbackErrorNoteId.get(), Ids(4));
  clock.advanceSeconds(2);
  EXPECT_EQ(state(), kIdle);
}

TEST_F(PlaybackTableTest, TheEndOfTheAudioLeavesTheNoteAndTheNextTapLoadsItAgain) {
  player.toggle(5, 9);
  arrive(5, "C");
  std::thread([&] { players.made.back()->finish(); }).join(); // on the output's thread
  EXPECT_TRUE(player.isPlaying.get());                        // moved to the main thread first
  clock.runPending();
  EXPECT_EQ(state(), kIdle);
  EXPECT_FALSE(player.hasPlayer());

  player.toggle(5, 9);
  EXPECT_EQ(state(), (State{std::nullopt, false, 5, std::nullopt}));
  arrive(5, "C again");
  EXPECT_EQ(state(), (State{5, true, std::nullopt, std::nullopt}));
}

TEST_F(PlaybackTableTest, TheEndReportLeavesALoadAndAnErrorAlone) {
  player.toggle(1, 9);
  arrive(1, "A");
  ScriptedAudioPlayer* a = players.made.back();
  player.audioPlayerDidFinishPlaying(nullptr, true); // no player of ours: nothing
  clock.runPending();
  EXPECT_EQ(player.activeNoteId.get(), Ids(1));
  a->finish(false);    // the success flag is not looked at
  player.toggle(2, 9); // queued report first, then a load that must survive it
  clock.runPending();
  EXPECT_EQ(state(), (State{std::nullopt, false, 2, std::nullopt}));
}

TEST_F(PlaybackTableTest, StopClearsEverythingAndALateLoadFindsNothingToPlay) {
  player.toggle(3, 9);
  arrive(3, std::nullopt);
  player.toggle(1, 9);
  arrive(1, "A");
  player.toggle(2, 9);
  player.stop();
  EXPECT_EQ(state(), kIdle);
  arrive(2, "B");
  EXPECT_EQ(state(), kIdle);
  EXPECT_FALSE(player.hasPlayer());

  player.toggle(3, 9);
  arrive(3, std::nullopt);
  player.stop(); // the error mark goes too
  EXPECT_EQ(state(), kIdle);

  players.playSucceeds = false; // a player that does not start shows paused
  player.toggle(6, 9);
  arrive(6, "F");
  EXPECT_EQ(state(), (State{6, false, std::nullopt, std::nullopt}));
}

// A one-second tone written as AAC, sealed into the notes cache, played on a null sink.
class PlaybackKeyStore final : public NotesCacheKeyStore {
public:
  ReadResult readKey() override {
    return key ? ReadResult{Status::found, *key} : ReadResult{Status::notFound, {}};
  }
  bool storeKey(const ByteVector& k) override { return key = k, true; }
  std::optional<ByteVector> key;
};

std::string toneRecording(const std::filesystem::path& file) {
  auto writer = AudioFileWriter::open(file, AudioFileSettings{});
  if (!writer)
    return {};
  auto buffer = PcmBuffer::make(writer->processingFormat(), 24000);
  for (size_t i = 0; i < 24000; ++i)
    buffer.channels[0][i] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / 24000));
  buffer.frameLength = 24000;
  writer->write(buffer);
  writer->close();
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(NotePlaybackOnPulse, ASealedRecordingIsHeardAndItsEndReturnsToIdle) {
  testing::TempFolder folder("orv-note-audio");
  testing::PrivatePulseServer server({"module-null-sink sink_name=speakers rate=24000"});
  testing::useThrowawayClientHome(folder.path() / "client");
  const std::string bytes = toneRecording(folder.path() / "tone.m4a");
  ASSERT_GT(bytes.size(), 1000u);
  std::filesystem::remove(folder.path() / "tone.m4a");
  EXPECT_FALSE(PulseAudioPlayer::make("not audio", server.address()));

  PlaybackKeyStore keys;
  NotesCacheManager cache(folder.path() / "OrvindleMac", keys);
  std::promise<bool> saved;
  cache.saveAudio(bytes, 42, 7, [&](bool ok) { saved.set_value(ok); });
  ASSERT_TRUE(saved.get_future().get());

  ManualClock clock;
  PulseAudioPlayerFactory players(server.address());
  NoteAudioPlaybackController player(
      [&](int64_t noteId, int64_t userId, NoteAudioPlaybackController::AudioReply reply) {
        cache.loadAudio(noteId, userId, std::move(reply));
      },
      players, clock);

  const auto monitor = folder.path() / "monitor.raw";
  // parec loses what it holds when stopped, so it runs well past the end of the audio.
  std::thread recorder([&] {
    testing::runCommand("PULSE_SERVER=" + testing::shellQuote(server.address()) +
                        " timeout 8 parec -d speakers.monitor --format=float32le --rate=24000"
                        " --channels=1 --raw > " +
                        testing::shellQuote(monitor.string()) + " 2>/dev/null");
  });
  ASSERT_TRUE(testing::pumpWithRealTime(
      clock,
      [&] {
        std::error_code ec;
        return std::filesystem::file_size(monitor, ec) > 4096 && !ec;
      },
      10));
  player.toggle(42, 7);
  ASSERT_TRUE(testing::pumpWithRealTime(
      clock, [&] { return player.isPlaying.get(); }, 10));
  EXPECT_EQ(player.activeNoteId.get(), Ids(42));
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(testing::pumpWithRealTime(
      clock, [&] { return !player.activeNoteId.get(); }, 10));
  const double played =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GT(played, 0.8);
  EXPECT_FALSE(player.isPlaying.get());
  EXPECT_FALSE(player.hasPlayer());
  recorder.join();

  std::ifstream in(monitor, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(raw.size() / sizeof(float));
  std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  size_t loud = 0;
  for (float s : samples)
    loud += std::abs(s) > 0.1f;
  EXPECT_GT(double(loud) / 24000, 0.5) << "seconds of the tone heard in the monitor";
  EXPECT_LT(double(loud) / 24000, 1.2);
}

} // namespace
} // namespace orv
