#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperRecognizerError.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

using namespace orv;
using orv::test::RandomWhisperModel;

namespace {

std::shared_ptr<WhisperCppRecognizer> tinyModel() {
  static auto model = WhisperCppRecognizer::load(RandomWhisperModel::tiny(), {2});
  return model;
}

std::vector<float> noise(size_t count) {
  std::vector<float> samples(count);
  uint32_t x = 7;
  for (auto& s : samples) {
    x = x * 1664525u + 1013904223u;
    s = float(int32_t(x >> 8) % 20000) / 100000.0f;
  }
  return samples;
}

WhisperDecodingOptions quickOptions() {
  WhisperDecodingOptions o;
  o.temperatureFallbackCount = 0; // random weights would retry every window
  return o;
}

} // namespace

TEST(WhisperCppRecognizer, LoadsTheRandomModelWithItsLanguagesAndTokenizer) {
  auto model = tinyModel();
  EXPECT_TRUE(model->isMultilingual());
  EXPECT_EQ(model->modelAudioContext(), 1500);
  const auto& languages = model->supportedLanguages();
  EXPECT_GT(languages.size(), 90u);
  for (const char* code : {"en", "fr", "de", "ja"})
    EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << code;

  const WhisperTokenizer* tokenizer = model->tokenizer();
  ASSERT_NE(tokenizer, nullptr);
  EXPECT_EQ(tokenizer->firstSpecialToken(), 50257);
  auto tokens = tokenizer->encode(" Glossary: kubectl, don't - yes.");
  ASSERT_FALSE(tokens.empty());
  for (int32_t t : tokens)
    EXPECT_LT(t, tokenizer->firstSpecialToken());

  auto english = WhisperCppRecognizer::load(RandomWhisperModel::tinyEnglish(), {1});
  EXPECT_FALSE(english->isMultilingual());
  EXPECT_EQ(english->supportedLanguages(), std::vector<std::string>{"en"});
  EXPECT_EQ(english->tokenizer()->firstSpecialToken(), 50256);
}

TEST(WhisperCppRecognizer, MissingOrBrokenModelFilesFailToLoad) {
  test::TempFolder temp;
  const auto& folder = temp.path();
  std::ofstream(folder / "garbage.bin") << "not a model at all";
  // The real model cut short: the header is fine but the weights stop.
  {
    std::ifstream in(RandomWhisperModel::tiny(), std::ios::binary);
    std::string head(1 << 20, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    std::ofstream(folder / "truncated.bin", std::ios::binary) << head;
  }
  for (const char* name : {"absent.bin", "garbage.bin", "truncated.bin"}) {
    try {
      WhisperCppRecognizer::load(folder / name);
      ADD_FAILURE() << name << " loaded";
    } catch (const WhisperRecognizerError& e) {
      EXPECT_EQ(e.code, WhisperRecognizerError::Code::load) << name;
    }
  }
}

TEST(WhisperCppRecognizer, TranscribesWithoutFailingAndEmptyAudioGivesNothing) {
  auto model = tinyModel();
  Cancellable cancel;
  // The words of random weights mean nothing; only that a pass runs and ends.
  EXPECT_NO_THROW(model->transcribe(WhisperUser::finalPass, noise(16000), quickOptions(), cancel));
  EXPECT_TRUE(model->transcribe(WhisperUser::finalPass, {}, quickOptions(), cancel).empty());
  // Under 100 ms whisper.cpp decodes nothing.
  EXPECT_TRUE(model->transcribe(WhisperUser::warmUp, noise(800), quickOptions(), cancel).empty());
}

TEST(WhisperCppRecognizer, ACancelledTranscriptionStopsWithCancelled) {
  auto model = tinyModel();
  Cancellable before;
  before.cancel();
  try {
    model->transcribe(WhisperUser::finalPass, noise(16000), quickOptions(), before);
    ADD_FAILURE() << "a cancelled call ran";
  } catch (const WhisperRecognizerError& e) {
    EXPECT_EQ(e.code, WhisperRecognizerError::Code::cancelled);
  }

  // Cancelled while it runs: 30 s of audio with retries takes far longer than the wait.
  Cancellable during;
  WhisperDecodingOptions slow;
  slow.temperatureFallbackCount = 5;
  auto started = std::chrono::steady_clock::now();
  auto run = std::async(std::launch::async, [&] {
    model->transcribe(WhisperUser::analyser, noise(16000 * 30), slow, during);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  during.cancel();
  try {
    run.get();
    ADD_FAILURE() << "the pass ended before its cancellation";
  } catch (const WhisperRecognizerError& e) {
    EXPECT_EQ(e.code, WhisperRecognizerError::Code::cancelled);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(WhisperCppRecognizer, UsersHaveTheirOwnStatesAndRunSideBySide) {
  auto model = tinyModel();
  Cancellable cancel;
  auto a = std::async(std::launch::async, [&] {
    return model->transcribe(WhisperUser::finalPass, noise(32000), quickOptions(), cancel);
  });
  auto b = std::async(std::launch::async, [&] {
    return model->transcribe(WhisperUser::warmUp, std::vector<float>(48000, 0.0f), quickOptions(),
                             cancel);
  });
  EXPECT_NO_THROW(a.get());
  EXPECT_NO_THROW(b.get());
}

// A final-pass state made ahead of the first transcription decodes exactly as one made by it,
// the first pass and the next (retries at raised temperatures sample from the state's own
// random sequence, so a state that had already decoded would show here).
TEST(WhisperCppRecognizer, AStateMadeAheadDecodesAsOneMadeByTheFirstPass) {
  WhisperDecodingOptions options;
  options.temperatureFallbackCount = 2;
  options.temperatureIncrementOnFallback = 0.2f;
  auto run = [&](bool ahead) {
    auto model = WhisperCppRecognizer::load(RandomWhisperModel::tiny(), {2});
    if (ahead)
      model->prepare(WhisperUser::finalPass);
    Cancellable cancel;
    auto first = model->transcribe(WhisperUser::finalPass, noise(16000), options, cancel);
    auto second = model->transcribe(WhisperUser::finalPass, noise(24000), options, cancel);
    std::vector<std::string> pieces;
    for (const auto* results : {&first, &second}) {
      pieces.push_back("|");
      for (const auto& result : *results)
        for (const auto& token : result.tokens)
          pieces.push_back(token.text);
    }
    return pieces;
  };
  auto lazily = run(false);
  EXPECT_GT(lazily.size(), 2u); // random weights decode some tokens
  EXPECT_EQ(run(true), lazily);
}

namespace {

// Runs `body` on a thread of its own allowed on `count` of this process's processors.
int threadsWhenPinnedTo(int count) {
  int seen = 0;
  std::thread pinned([&] {
    cpu_set_t allowed, fewer;
    CPU_ZERO(&fewer);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    ASSERT_EQ(::sched_setaffinity(0, sizeof(fewer), &fewer), 0);
    seen = orv::WhisperCppRecognizer::defaultThreads();
  });
  pinned.join();
  return seen;
}

} // namespace

// A process pinned to fewer processors than the machine has decodes with as many threads as it
// may run, at most four.
TEST(WhisperCppRecognizer, TheDefaultThreadsFollowTheProcessorsThisProcessMayUse) {
  cpu_set_t allowed;
  ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  const int available = CPU_COUNT(&allowed);
  EXPECT_EQ(threadsWhenPinnedTo(1), 1);
  if (available >= 2)
    EXPECT_EQ(threadsWhenPinnedTo(2), 2);
  EXPECT_EQ(orv::WhisperCppRecognizer::defaultThreads(), std::min(available, 4));
}
