/*
 * Checks the engine against scripted models and then against the real feature models.
 * ScriptedModels lets a test choose the vectors or the failure and read back the piece sizes and
 * resets, so the engine's arithmetic, error messages and load-once rule are tested without audio
 * analysis. The last test speaks one text in two synthetic voices and compares the labels and
 * embeddings they get; it is skipped when no speech could be made.
 */
#include "platform/diarisation/MeetingFluidDiariserEngine.h"
#include "common/MeetingLiveError.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/diarisation/FeatureSpeakerModels.h"

#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace orv {
namespace {

// Models that record what they are asked and answer with a script.
struct ScriptedModels final : SpeakerDiarisationModels {
  std::vector<size_t> pieces;
  // Replayed in a circle by the number of pieces seen so far. That number runs on across calls, so
  // a new script does not necessarily start at its first entry.
  std::vector<std::vector<float>> embeddings; // one per piece, in turn
  int resets = 0;
  bool failDiarise = false;
  std::vector<SpeakerDiarisationSegment> diarise(const std::vector<float>&) override {
    if (failDiarise)
      throw std::runtime_error("broken");
    return {{"S1", {1, 0}, 0, 1}};
  }
  void resetSpeakers() override { ++resets; }
  std::vector<float> embedding(const std::vector<float>& samples) override {
    pieces.push_back(samples.size());
    return embeddings.empty() ? std::vector<float>{1, 0}
                              : embeddings[(pieces.size() - 1) % embeddings.size()];
  }
};

// Passes only for a MeetingLiveError equal to the helper case with this message; an exception of
// another type leaves the function and fails the test.
void expectHelper(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const MeetingLiveError& e) {
    EXPECT_EQ(e, MeetingLiveError::helper(message));
  }
}

TEST(MeetingFluidDiariserEngineTest, EmbeddingChecksItsInputFirst) {
  auto models = std::make_shared<ScriptedModels>();
  MeetingFluidDiariserEngine engine([models] { return models; });
  // The rate is checked before the length, so these calls report the rate whatever the audio
  // holds.
  for (double rate : {0.0, -16000.0, double(NAN)})
    expectHelper([&] { engine.embedding(std::vector<float>(100000), rate); },
                 "Invalid audio sample rate");
  // 143,520 samples at 48 kHz are 2.99 s, just under the 3 s minimum.
  expectHelper([&] { engine.embedding(std::vector<float>(143520), 48000); }, "Not enough speech");
  EXPECT_NO_THROW(engine.embedding(std::vector<float>(144000, 0.1f), 48000)); // exactly 3.0 s
  std::vector<float> bad(64000, 0.1f);
  // Four seconds pass the length check. The infinite sample is then refused even though audio
  // already at 16 kHz needs no conversion.
  bad[5] = INFINITY;
  expectHelper([&] { engine.embedding(bad, 16000); }, "Invalid meeting audio");
}

TEST(MeetingFluidDiariserEngineTest, EmbeddingWeighsPiecesOfAtMostTenSeconds) {
  auto models = std::make_shared<ScriptedModels>();
  // The raw lengths 3, 2 and 5 must not show in the result: each vector is normalised before it is
  // weighed by its piece's samples.
  models->embeddings = {{3, 0}, {0, 2}, {0, 5}};
  MeetingFluidDiariserEngine engine([models] { return models; });
  auto e = engine.embedding(std::vector<float>(400000, 0.1f), 16000);
  EXPECT_EQ(models->pieces, (std::vector<size_t>{133333, 133333, 133334}));
  // 133,333 × (1, 0) + 133,333 × (0, 1) + 133,334 × (0, 1), normalised.
  double x = 133333, y = 266667, n = std::sqrt(x * x + y * y);
  EXPECT_NEAR(e[0], x / n, 1e-6);
  EXPECT_NEAR(e[1], y / n, 1e-6);

  // Three pieces have been seen, so the fourth takes entry 3 % 2 = 1, with three numbers, and the
  // fifth takes entry 0, with two. The sizes differ and the engine gives up at that second piece.
  models->embeddings = {{1, 0}, {1, 0, 0}};
  expectHelper([&] { engine.embedding(std::vector<float>(400000, 0.1f), 16000); },
               "Speaker embedding failed");
  // A zero vector cannot be normalised, which the engine reports as too little speech and not as a
  // model failure.
  models->embeddings = {{0, 0}};
  expectHelper([&] { engine.embedding(std::vector<float>(64000, 0.1f), 16000); },
               "Not enough speech");
}

TEST(MeetingFluidDiariserEngineTest, Normalised) {
  EXPECT_FALSE(MeetingFluidDiariserEngine::normalised({}));
  EXPECT_FALSE(MeetingFluidDiariserEngine::normalised({0, 0, 0}));
  // Not exactly zero, but its length is below the 1e-12 that normalised asks for.
  EXPECT_FALSE(MeetingFluidDiariserEngine::normalised({1e-13f, 0}));
  EXPECT_FALSE(MeetingFluidDiariserEngine::normalised({1, NAN}));
  EXPECT_EQ(MeetingFluidDiariserEngine::normalised({3, 4}), (std::vector<float>{0.6f, 0.8f}));
}

TEST(MeetingFluidDiariserEngineTest, DiariseResetsAroundEveryRun) {
  auto models = std::make_shared<ScriptedModels>();
  MeetingFluidDiariserEngine engine([models] { return models; });
  EXPECT_EQ(engine.diarise(std::vector<float>(16000)).size(), 1u);
  // One reset before the run and one after it.
  EXPECT_EQ(models->resets, 2);
  models->failDiarise = true;
  expectHelper([&] { engine.diarise(std::vector<float>(16000)); }, "Speaker analysis failed");
  // Two more, so the reset after the run happens even when the models throw.
  EXPECT_EQ(models->resets, 4);
}

TEST(MeetingFluidDiariserEngineTest, ModelsLoadOnceAndAFailedLoadStaysFailed) {
  // Atomic because the loader runs on a thread of its own, started by std::async.
  std::atomic<int> loads{0};
  MeetingFluidDiariserEngine engine([&] {
    ++loads;
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // both callers arrive
    return std::make_shared<ScriptedModels>();
  });
  std::thread other([&] { engine.ensureModels(); });
  engine.ensureModels();
  other.join();
  EXPECT_EQ(loads.load(), 1);

  std::atomic<int> failedLoads{0};
  MeetingFluidDiariserEngine broken([&]() -> std::shared_ptr<SpeakerDiarisationModels> {
    ++failedLoads;
    throw std::runtime_error("no projection");
  });
  // Six calls in all, through both entry points, get the same message from a single load.
  for (int i = 0; i < 3; ++i) {
    expectHelper([&] { broken.diarise(std::vector<float>(16000)); },
                 "Speaker models could not be loaded");
    expectHelper([&] { broken.embedding(std::vector<float>(64000, 0.1f), 16000); },
                 "Speaker models could not be loaded");
  }
  EXPECT_EQ(failedLoads.load(), 1);
}

TEST(FeatureSpeakerModelsTest, AProjectionFileThatDoesNotFitFailsTheLoad) {
  orv::test::TempFolder temp;
  const auto file = temp / "projection.txt";
  // The temporary stream is closed at the end of this statement, so the row is on disk before the
  // constructor reads it.
  std::ofstream(file) << "1 2 3\n";
  FeatureSpeakerModels::Parameters parameters;
  parameters.projection = file;
  EXPECT_THROW(FeatureSpeakerModels{parameters}, std::runtime_error);
}

// Two espeak-ng voices, one after the other with pauses.
class RealVoicesTest : public ::testing::Test {
protected:
  static std::vector<float> voice(const std::string& name, const std::string& text) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("orv-diarise-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto speech = orv::testing::speak(text, dir, name);
    std::filesystem::remove_all(dir);
    std::vector<float> samples;
    // Dividing by 32768 maps the 16-bit range -32768...32767 to -1 up to just under 1.
    for (auto s : speech.samples)
      samples.push_back(float(s) / 32768.0f);
    return speech.rate > 0
               ? MeetingFluidDiariserEngine::resampleForDiarisation(samples, speech.rate)
               : std::vector<float>{};
  }
};

TEST_F(RealVoicesTest, TwoVoicesGetTwoLabelsAndTheirOwnEmbeddings) {
  const std::string text = "The meeting starts with the quarterly numbers and the plan for next "
                           "week. We will review the open questions one by one.";
  auto low = voice("en+m3", text);
  auto high = voice("en+f4", text);
  if (low.empty() || high.empty())
    GTEST_SKIP() << "espeak-ng made no speech";
  std::vector<float> meeting;
  std::vector<float> pause(8000, 0.0f);
  // Each voice is followed by 8,000 zero samples, half a second at 16 kHz.
  for (const auto* part : {&low, &high}) {
    meeting.insert(meeting.end(), part->begin(), part->end());
    meeting.insert(meeting.end(), pause.begin(), pause.end());
  }
  MeetingFluidDiariserEngine engine(
      [] { return std::make_shared<FeatureSpeakerModels>(FeatureSpeakerModels::Parameters{}); });
  auto segments = engine.diarise(meeting);
  ASSERT_FALSE(segments.empty());
  // The label that holds most of each voice's time.
  auto mainLabel = [&](double from, double to) {
    std::map<std::string, double> time;
    for (auto& s : segments) {
      // Zero or negative when the two stretches do not meet. A segment from 2 to 5 s against a
      // range from 0 to 4 s gives 4 - 2 = 2 s.
      double overlap = std::min<double>(s.end, to) - std::max<double>(s.start, from);
      if (overlap > 0)
        time[s.speakerID] += overlap;
    }
    std::string best;
    double most = 0;
    for (auto& [id, t] : time)
      if (t > most)
        most = t, best = id;
    return best;
  };
  // The first voice's range includes the pause after it, so the second range starts with the
  // second voice's first sample.
  double split = double(low.size() + pause.size()) / 16000;
  EXPECT_NE(mainLabel(0, split), mainLabel(split, double(meeting.size()) / 16000));

  auto half = [](const std::vector<float>& v, bool first) {
    return first ? std::vector<float>(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2))
                 : std::vector<float>(v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  };
  auto dot = [](const std::vector<float>& a, const std::vector<float>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
      d += double(a[i]) * b[i];
    return d;
  };
  // Each half must last at least 3 s or embedding throws, which sets a lower limit on the length
  // of the text. The results have length 1, so their dot product is the cosine: two halves of one
  // voice, with different words, must be closer than two voices saying the same words.
  auto lowA = engine.embedding(half(low, true), 16000),
       lowB = engine.embedding(half(low, false), 16000);
  auto highA = engine.embedding(half(high, true), 16000);
  EXPECT_GT(dot(lowA, lowB), dot(lowA, highA));
}

} // namespace
} // namespace orv
