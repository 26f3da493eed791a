/*
 * Checks, field by field, how WhisperDecodingOptions become the whisper_full_params that
 * whisper.cpp takes, and how a sample count becomes an audio context. Each test builds options,
 * maps them with a thread count and reads the plain struct back, so no model is loaded. The two
 * table-driven tests print a row's inputs when it fails.
 */
#include "platform/whisper/WhisperParameterMapping.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;

TEST(WhisperParameterMapping, MapsEachOptionOntoItsParameter) {
  WhisperDecodingOptions o;
  o.language = "fr";
  o.temperature = 0.0f;
  o.temperatureIncrementOnFallback = 0.2f;
  o.temperatureFallbackCount = 2;
  o.skipSpecialTokens = true;
  o.maxInitialTimestamp = std::nullopt;
  o.promptTokens = {5, 6, 7};
  o.compressionRatioThreshold = 2.4f;
  o.logProbThreshold = -1.0f;
  o.noSpeechThreshold = 0.6f;
  whisper_full_params p = WhisperParameterMapping::fullParams(o, 3);

  EXPECT_EQ(p.strategy, WHISPER_SAMPLING_GREEDY);
  EXPECT_EQ(p.n_threads, 3);
  EXPECT_FALSE(p.print_progress || p.print_realtime || p.print_timestamps || p.print_special);
  EXPECT_FALSE(p.translate);
  EXPECT_STREQ(p.language, "fr");
  EXPECT_FALSE(p.detect_language);
  EXPECT_EQ(p.temperature, 0.0f);
  // Two retries: whisper.cpp tries each temperature up to 1.0, so the step grows to 0.5.
  EXPECT_FLOAT_EQ(p.temperature_inc, 0.5f);
  EXPECT_EQ(p.greedy.best_of, 1);
  EXPECT_FALSE(p.no_timestamps);
  EXPECT_FALSE(p.token_timestamps);
  // An absent limit becomes 0, which whisper.cpp takes as no limit on the first timestamp.
  EXPECT_EQ(p.max_initial_ts, 0.0f);
  ASSERT_EQ(p.prompt_n_tokens, 3);
  // The parameters borrow the vector's storage, so the options must outlive them and promptTokens
  // must not be resized before the decode.
  EXPECT_EQ(p.prompt_tokens, o.promptTokens.data());
  EXPECT_TRUE(p.no_context);
  EXPECT_TRUE(p.suppress_blank);
  EXPECT_FALSE(p.suppress_nst);
  EXPECT_EQ(p.suppress_regex, nullptr);
  EXPECT_FLOAT_EQ(p.entropy_thold, 2.4f);
  EXPECT_FLOAT_EQ(p.logprob_thold, -1.0f);
  EXPECT_FLOAT_EQ(p.no_speech_thold, 0.6f);
  EXPECT_EQ(p.offset_ms, 0);
  EXPECT_EQ(p.duration_ms, 0);
}

TEST(WhisperParameterMapping, FallbacksAndThresholdsThatAreOff) {
  // The expected steps agree with the larger of the increment and (1 - temperature) / count: from
  // 0.5 with one retry the step is 0.5, and 0.4 stays because 1 / 5 is smaller.
  struct Case {
    float temperature, increment;
    int count;
    float expected;
  } cases[] = {
      {0.0f, 0.2f, 0, 0.0f}, // no retry at all
      {0.0f, 0.2f, 5, 0.2f}, // whisper.cpp's own schedule
      {0.0f, 0.2f, 2, 0.5f}, // 0, 0.5, 1.0
      {0.5f, 0.1f, 1, 0.5f}, // 0.5, 1.0
      {0.0f, 0.4f, 5, 0.4f}, // a larger step already gives fewer retries
  };
  for (const auto& c : cases) {
    WhisperDecodingOptions o;
    o.temperature = c.temperature;
    o.temperatureIncrementOnFallback = c.increment;
    o.temperatureFallbackCount = c.count;
    EXPECT_FLOAT_EQ(WhisperParameterMapping::fullParams(o, 1).temperature_inc, c.expected)
        << c.temperature << " " << c.increment << " " << c.count;
  }

  WhisperDecodingOptions none;
  none.compressionRatioThreshold.reset();
  none.logProbThreshold.reset();
  none.noSpeechThreshold.reset();
  none.concurrentWorkerCount = 2;
  none.task = WhisperDecodingOptions::Task::translate;
  none.promptTokens.clear();
  whisper_full_params p = WhisperParameterMapping::fullParams(none, 4);
  // A disabled threshold gets a value its comparison can't cross: no entropy is below 0, no log
  // probability below minus infinity, no speech probability above infinity.
  EXPECT_EQ(p.entropy_thold, 0.0f);
  EXPECT_TRUE(std::isinf(p.logprob_thold) && p.logprob_thold < 0);
  EXPECT_TRUE(std::isinf(p.no_speech_thold) && p.no_speech_thold > 0);
  EXPECT_EQ(p.n_threads, 2);
  EXPECT_TRUE(p.translate);
  EXPECT_EQ(p.prompt_tokens, nullptr);
  EXPECT_EQ(p.prompt_n_tokens, 0);
}

TEST(WhisperParameterMapping, AudioContextFollowsTheTakeUpToTheModel) {
  // One context position covers 320 samples, rounded up and capped at the model's size: 321
  // samples need 2, while 16000 need 50 but get 30 from a model of 30.
  struct Case {
    size_t samples;
    int model, expected;
  } cases[] = {
      {0, 1500, 0},         {1, 1500, 1},       {320, 1500, 1},      {321, 1500, 2},
      {16000, 1500, 50},    {48000, 1500, 150}, {160000, 1500, 500}, {480000, 1500, 1500},
      {960000, 1500, 1500}, {16000, 30, 30},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WhisperParameterMapping::audioContext(c.samples, c.model), c.expected) << c.samples;
}
