#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/SpeechAudioFile.h"
#include "platform/speech/tests/ModelFolderOfItsOwn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <unistd.h>

namespace orv {
namespace {
namespace fs = std::filesystem;

const char* kSentence = "hello world this is a test";

// The general model is too weak on a synthetic voice to expect exact text from it, so these
// tests limit the decoder to a small phrase grammar; the audio still has to be heard right to
// pick the one phrase among its neighbours.
const char* kGrammar = "#JSGF V1.0;\ngrammar probe;\npublic <phrase> = hello world this is a test"
                       " | hello world | this is a test | goodbye world | a test of this world;\n";

class SpeechFiles : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder = fs::temp_directory_path() / ("orv-speech-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    wav = folder / "hello.wav";
    m4a = folder / "hello.m4a";
    std::string say = "espeak-ng -w '" + wav.string() + "' '" + kSentence + "'";
    ASSERT_EQ(std::system(say.c_str()), 0);
    std::string encode = "ffmpeg -loglevel error -y -i '" + wav.string() +
                         "' -ar 24000 -ac 1 -c:a aac -b:a 32k '" + m4a.string() + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0);
    late = folder / "late.wav";
    std::string pad = "sox '" + wav.string() + "' '" + late.string() + "' pad 2 0";
    ASSERT_EQ(std::system(pad.c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }

  static PocketSphinxParameters grammarParameters() {
    PocketSphinxParameters p;
    p.grammar = kGrammar;
    return p;
  }

  struct Outcome {
    std::vector<SpeechRecognitionResult> partials;
    std::optional<SpeechRecognitionResult> final;
    std::optional<SpeechRecognitionError> error;
  };

  // Collects a task's answers until its final result or error.
  struct Collector {
    std::mutex mutex;
    Outcome outcome;
    std::promise<void> done;
    SpeechRecognizer::ResultHandler handler() {
      return [this](const auto& result, const auto& error) {
        std::lock_guard guard(mutex);
        if (error) {
          outcome.error = error;
          done.set_value();
        } else if (result && result->isFinal) {
          outcome.final = result;
          done.set_value();
        } else if (result) {
          outcome.partials.push_back(*result);
        }
      };
    }
    Outcome wait() {
      auto future = done.get_future();
      EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
      std::lock_guard guard(mutex);
      return outcome;
    }
  };

  static inline fs::path folder, wav, m4a, late;
};

TEST_F(SpeechFiles, RecognisesWavAndM4aFilesExactly) {
  PocketSphinxRecognizer recognizer({"en_US"}, grammarParameters());
  ASSERT_TRUE(recognizer.supportsOnDeviceRecognition());
  ASSERT_TRUE(recognizer.isAvailable());
  // Word times count from the start of each file, silence included, however many files the
  // decoder heard before.
  for (const auto& [file, firstWord] : {std::pair{wav, 0.0}, {m4a, 0.0}, {late, 2.0}}) {
    Collector collector;
    recognizer.startFileTask(file, {}, collector.handler());
    Outcome outcome = collector.wait();
    ASSERT_TRUE(outcome.final) << file;
    EXPECT_EQ(outcome.final->formattedString, kSentence) << file;
    // Words carry their separating space, in order, with times inside the audio.
    ASSERT_EQ(outcome.final->words.size(), 6u);
    EXPECT_EQ(outcome.final->words[0].text, "hello");
    EXPECT_EQ(outcome.final->words[1].text, " world");
    for (size_t i = 1; i < outcome.final->words.size(); ++i)
      EXPECT_LE(outcome.final->words[i - 1].end, outcome.final->words[i].start + 1e-9);
    EXPECT_NEAR(outcome.final->words[0].start, firstWord, 0.15) << file;
    EXPECT_LT(outcome.final->words.back().end, firstWord + 3.0);
  }
}

TEST_F(SpeechFiles, RecognisesRecorderShapedBuffersWithPartials) {
  // The recorder's buffers: 24 kHz float mono, 100 ms each.
  auto pcm = SpeechAudioFile::read16kMono(wav);
  ASSERT_TRUE(pcm);
  std::string resample = "ffmpeg -loglevel error -y -i '" + wav.string() +
                         "' -ar 24000 -ac 1 -f f32le '" + (folder / "hello.f32").string() + "'";
  ASSERT_EQ(std::system(resample.c_str()), 0);
  std::vector<float> samples(fs::file_size(folder / "hello.f32") / sizeof(float));
  FILE* f = std::fopen((folder / "hello.f32").c_str(), "rb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fread(samples.data(), sizeof(float), samples.size(), f), samples.size());
  std::fclose(f);
  samples.insert(samples.end(), 24000 / 2, 0.0f); // half a second of silence after the speech

  PocketSphinxRecognizer recognizer({"en_US"}, grammarParameters());
  SpeechRecognitionOptions options;
  options.shouldReportPartialResults = true;
  auto request = std::make_shared<SpeechAudioBufferRequest>(options);
  Collector collector;
  auto task = recognizer.startTask(request, collector.handler());
  for (size_t at = 0; at < samples.size(); at += 2400)
    request->append(samples.data() + at, std::min<size_t>(2400, samples.size() - at), 24000);
  request->endAudio();
  Outcome outcome = collector.wait();
  ASSERT_TRUE(outcome.final);
  EXPECT_EQ(outcome.final->formattedString, kSentence);
  EXPECT_FALSE(outcome.partials.empty());
}

// A take runs a new recogniser or two each time: their tasks share the decoders of one model and
// grammar, each task holding one only while it runs, so that a decoder is loaded once for tasks
// one after the other, once more for a task beside another, and none is kept for a cancelled
// or finished task beyond the one idle decoder of the kind.
TEST_F(SpeechFiles, TasksShareTheDecodersOfTheirModelAndHoldOneOnlyWhileTheyRun) {
  PocketSphinxParameters parameters = grammarParameters();
  parameters.grammar.replace(parameters.grammar.find("probe"), 5, "shared"); // a kind of its own
  const size_t loadedBefore = PocketSphinxRecognizer::decodersLoaded();
  const size_t inMemoryBefore = PocketSphinxRecognizer::decodersInMemory();
  auto loaded = [&] { return PocketSphinxRecognizer::decodersLoaded() - loadedBefore; };
  // (Another test's idle decoder may be freed meanwhile.)
  auto inMemory = [&] {
    return long(PocketSphinxRecognizer::decodersInMemory()) - long(inMemoryBefore);
  };

  // Two recognisers, one after the other: one load.
  for (int i = 0; i < 2; ++i) {
    PocketSphinxRecognizer recognizer({"en_US"}, parameters);
    Collector collector;
    recognizer.startFileTask(wav, {}, collector.handler());
    Outcome outcome = collector.wait();
    ASSERT_TRUE(outcome.final);
    EXPECT_EQ(outcome.final->formattedString, kSentence);
  }
  EXPECT_EQ(loaded(), 1u);

  // Two streams at once, a decoder each; both heard right.
  PocketSphinxRecognizer live({"en_US"}, parameters), captured({"en_US"}, parameters);
  auto pcm = SpeechAudioFile::read16kMono(wav);
  ASSERT_TRUE(pcm);
  std::vector<float> samples(pcm->begin(), pcm->end());
  for (float& s : samples)
    s /= 32768.0f;
  auto liveRequest = std::make_shared<SpeechAudioBufferRequest>(SpeechRecognitionOptions{});
  auto capturedRequest = std::make_shared<SpeechAudioBufferRequest>(SpeechRecognitionOptions{});
  Collector liveCollector, capturedCollector;
  auto liveTask = live.startTask(liveRequest, liveCollector.handler());
  auto capturedTask = captured.startTask(capturedRequest, capturedCollector.handler());
  for (size_t at = 0; at < samples.size(); at += 1600)
    for (auto* request : {liveRequest.get(), capturedRequest.get()})
      request->append(samples.data() + at, std::min<size_t>(1600, samples.size() - at), 16000);
  liveRequest->endAudio();
  capturedRequest->endAudio();
  for (Collector* collector : {&liveCollector, &capturedCollector}) {
    Outcome outcome = collector->wait();
    ASSERT_TRUE(outcome.final);
    EXPECT_EQ(outcome.final->formattedString, kSentence);
  }
  EXPECT_EQ(loaded(), 2u);

  // A task cancelled before its audio ends gives its decoder back: the next one loads none.
  auto request = std::make_shared<SpeechAudioBufferRequest>(SpeechRecognitionOptions{});
  Collector cancelled;
  auto task = live.startTask(request, cancelled.handler());
  request->append(samples.data(), 1600, 16000);
  task->cancel();
  Collector after;
  captured.startFileTask(wav, {}, after.handler());
  ASSERT_TRUE(after.wait().final);
  EXPECT_EQ(loaded(), 2u);
  // Their requests still held, the finished and cancelled tasks keep one idle decoder at most.
  EXPECT_LE(inMemory(), 1);
}

// A decoder handed from task to task hears each take as a new decoder would, whatever the task
// before it heard (a stream of other sound, one cut short as a cancelled live preview is): two
// takes one after the other must not decode the first one's audio differently. The general
// model is used, which the grammar would hide this from.
TEST_F(SpeechFiles, ADecoderHandedOnHearsTheSameAudioAsANewOne) {
  PocketSphinxParameters parameters;
  parameters.modelRoot = testing::modelFolderOfItsOwn(folder / "handed-on-models");
  PocketSphinxRecognizer recognizer({"en_US"}, parameters);
  auto fileText = [&] {
    Collector collector;
    recognizer.startFileTask(wav, {}, collector.handler());
    Outcome outcome = collector.wait();
    EXPECT_TRUE(outcome.final);
    return outcome.final ? outcome.final->formattedString : "(none)";
  };
  const size_t loadedBefore = PocketSphinxRecognizer::decodersLoaded();
  const std::string alone = fileText();
  ASSERT_EQ(PocketSphinxRecognizer::decodersLoaded(), loadedBefore + 1);
  ASSERT_FALSE(alone.empty());
  // Two seconds of a loud hum with a little noise, at the recorder's rate.
  std::vector<float> hum(48000);
  unsigned seed = 7;
  for (size_t i = 0; i < hum.size(); ++i)
    hum[i] = 0.5f * float(std::sin(2 * M_PI * 120 * double(i) / 24000)) +
             0.05f * (float(rand_r(&seed) % 2001) / 1000.0f - 1.0f);
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "after a stream cut short" : "after a stream of other sound");
    auto request = std::make_shared<SpeechAudioBufferRequest>(SpeechRecognitionOptions{});
    Collector before;
    auto task = recognizer.startTask(request, before.handler());
    for (size_t at = 0; at < hum.size(); at += 2400)
      request->append(hum.data() + at, 2400, 24000);
    if (cut) {
      task->cancel();
    } else {
      request->endAudio();
      before.wait();
    }
    EXPECT_EQ(fileText(), alone);
  }
  EXPECT_EQ(PocketSphinxRecognizer::decodersLoaded(), loadedBefore + 1); // one decoder, handed on
}

// Streams hold their decoders until their audio ends, so they are bounded: while as many
// decoders as a stream may load up to are in memory, a new stream fails as busy at once (its
// take's file is read instead), and a file task still gets a decoder and its text.
TEST_F(SpeechFiles, StreamsLoadNoDecoderBeyondTheirBound) {
  PocketSphinxParameters parameters = grammarParameters();
  parameters.grammar.replace(parameters.grammar.find("probe"), 5, "bound"); // a kind of its own
  PocketSphinxRecognizer recognizer({"en_US"}, parameters);
  const size_t streams = PocketSphinxRecognizer::maxStreamDecoders + 1;
  std::vector<std::shared_ptr<SpeechAudioBufferRequest>> requests;
  std::vector<std::shared_ptr<SpeechRecognitionTask>> tasks;
  std::vector<std::unique_ptr<Collector>> collectors;
  const std::vector<float> quiet(1600, 0.0f);
  for (size_t i = 0; i < streams; ++i) {
    requests.push_back(std::make_shared<SpeechAudioBufferRequest>(SpeechRecognitionOptions{}));
    collectors.push_back(std::make_unique<Collector>());
    tasks.push_back(recognizer.startTask(requests.back(), collectors.back()->handler()));
    requests.back()->append(quiet.data(), quiet.size(), 16000);
  }
  Collector file; // runs after every stream's start on the one decoder thread
  recognizer.startFileTask(wav, {}, file.handler());
  Outcome read = file.wait();
  ASSERT_TRUE(read.final);
  EXPECT_EQ(read.final->formattedString, kSentence);
  size_t busy = 0;
  for (auto& collector : collectors) {
    std::lock_guard guard(collector->mutex);
    if (collector->outcome.error)
      ++busy;
  }
  EXPECT_GE(busy, 1u);
  EXPECT_LE(PocketSphinxRecognizer::decodersInMemory(),
            PocketSphinxRecognizer::maxStreamDecoders + 1);
  for (auto& task : tasks)
    task->cancel();
}

TEST_F(SpeechFiles, UnreadableFileIsAnError) {
  fs::path junk = folder / "junk.m4a";
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not audio", f);
  std::fclose(f);
  PocketSphinxRecognizer recognizer({"en_US"}, grammarParameters());
  Collector collector;
  recognizer.startFileTask(junk, {}, collector.handler());
  Outcome outcome = collector.wait();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, SpeechRecognitionError::Code::unreadableAudio);
}

TEST_F(SpeechFiles, LocaleCasesMapOntoModels) {
  // C and POSIX count as US English; another locale has no model here.
  EXPECT_TRUE(PocketSphinxRecognizer({"C"}).supportsOnDeviceRecognition());
  EXPECT_TRUE(PocketSphinxRecognizer({"POSIX"}).supportsOnDeviceRecognition());
  PocketSphinxRecognizer german({"de_DE"});
  EXPECT_FALSE(german.supportsOnDeviceRecognition());
  EXPECT_TRUE(german.isAvailable());
  Collector collector;
  german.startFileTask(wav, {}, collector.handler());
  Outcome outcome = collector.wait();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, SpeechRecognitionError::Code::modelNotInstalled);

  // A model folder whose files are not a model: the decoder cannot be created.
  PocketSphinxParameters broken;
  broken.modelRoot = folder / "models";
  fs::create_directories(broken.modelRoot / "en-us" / "en-us");
  std::FILE* d = std::fopen((broken.modelRoot / "en-us" / "cmudict-en-us.dict").c_str(), "wb");
  std::fclose(d);
  // Asking does not load it (that takes over a second); the first task finds out.
  PocketSphinxRecognizer unusable({"en_US"}, broken);
  EXPECT_TRUE(unusable.supportsOnDeviceRecognition());
  EXPECT_TRUE(unusable.isAvailable());
  Collector failing;
  unusable.startFileTask(wav, {}, failing.handler());
  outcome = failing.wait();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code, SpeechRecognitionError::Code::recognizerUnavailable);
  EXPECT_FALSE(unusable.isAvailable());
}

TEST(SpeechLocaleTest, PosixNamesBecomeIdentifiers) {
  EXPECT_EQ(SpeechLocale::fromPosix("en_US.UTF-8").identifier, "en_US");
  EXPECT_EQ(SpeechLocale::fromPosix("de_DE@euro").identifier, "de_DE");
  EXPECT_EQ(SpeechLocale::fromPosix("en-nz").identifier, "en_NZ");
  EXPECT_EQ(SpeechLocale::fromPosix("C").identifier, "C");
}

} // namespace
} // namespace orv
