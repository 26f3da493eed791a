#pragma once

#include "app/dictation/transcription/WhisperModelStore.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/whisper/ScriptedWhisperRecognizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace orv::test {

// A temporary folder removed at the end of the test.
struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("orv-whisper-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Runs main-executor work until `done` holds, for work that comes back from real threads.
template <class Predicate> bool pumpUntil(ManualClock& clock, Predicate done, double seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until)
      return false;
    if (clock.runPending() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A store on a manual clock with a scripted recogniser and a model folder of its own. With
// `realWorker` recognition runs on a thread; otherwise worker tasks run with the clock's
// pending work, on the test thread.
struct StoreBench {
  TemporaryFolder folder;
  ManualClock clock;
  std::unique_ptr<WorkerPool> pool;
  SettingsStore settings{folder.path / "settings.json"};
  TakeVocabulary vocabulary;
  std::shared_ptr<ScriptedWhisperRecognizer> kit = std::make_shared<ScriptedWhisperRecognizer>();
  WhisperModelDisk modelDisk =
      WhisperModelDisk::make(folder.path / "WhisperModels", "owner/repo", "tiny");
  int loads = 0;
  bool loadFails = false;
  WhisperRecognizerLoader loader; // when set, loads in place of the scripted kit
  WhisperModelStore::Downloader download;
  std::unique_ptr<WhisperModelStore> store;

  explicit StoreBench(bool realWorker = false, SpeechLocale locale = {"en_US"}) {
    if (realWorker)
      pool = std::make_unique<WorkerPool>(2);
    WhisperModelStore::Environment e;
    e.main = &clock;
    e.worker = pool ? static_cast<Executor*>(pool.get()) : &clock;
    e.clock = &clock;
    e.settings = &settings;
    e.vocabulary = &vocabulary;
    e.locale = [locale] { return locale; };
    e.loader = [this](const std::filesystem::path& file) -> std::shared_ptr<WhisperRecognizer> {
      ++loads;
      if (loadFails)
        throw std::runtime_error("scripted load failure");
      return loader ? loader(file) : kit;
    };
    e.disk = [this] { return modelDisk; };
    e.download = [this](const WhisperModelDisk& disk, WhisperModelDownload::Progress progress,
                        WhisperModelDownload::Done done) {
      if (download)
        return download(disk, std::move(progress), std::move(done));
      done(WhisperModelFailure::download);
    };
    store = std::make_unique<WhisperModelStore>(std::move(e));
  }
  ~StoreBench() {
    if (kit)
      kit->release();
    store.reset();
    pool.reset();
  }

  // The model files and the marker, as a finished download leaves them.
  void writeCompleteModel() {
    std::filesystem::create_directories(modelDisk.modelFolder);
    std::ofstream(modelDisk.modelFile()) << "model";
    modelDisk.markComplete();
  }
  // Loads the scripted kit: the store is ready afterwards.
  void makeReady() {
    writeCompleteModel();
    store->prepare();
    ASSERT_TRUE(pumpUntil(clock, [&] { return store->isReady(); }));
  }
  // Runs transcribeSamples and waits for its outcome.
  Outcome<std::string> transcribe(std::vector<float> samples,
                                  std::optional<std::string> language = std::nullopt) {
    std::optional<Outcome<std::string>> result;
    store->transcribeSamples(std::move(samples), language, Cancellable{},
                             [&](Outcome<std::string> o) { result = o; });
    EXPECT_TRUE(pumpUntil(clock, [&] { return result.has_value(); }));
    return result.value_or(Outcome<std::string>::failure(std::runtime_error("no outcome")));
  }
};

// One second of a 440 Hz tone at 16 kHz, `amplitude` high, inside silence.
inline std::vector<float> toneInSilence(double totalSeconds, double from, double to,
                                        float amplitude = 0.3f) {
  std::vector<float> samples(size_t(totalSeconds * 16000), 0.0f);
  for (size_t i = size_t(from * 16000); i < size_t(to * 16000) && i < samples.size(); ++i)
    samples[i] = amplitude * float(std::sin(2 * M_PI * 440.0 * double(i) / 16000.0));
  return samples;
}

template <class E> bool failedWith(const Outcome<std::string>& o, E expected) {
  if (o.ok())
    return false;
  try {
    std::rethrow_exception(o.error());
  } catch (const E& e) {
    return e == expected;
  } catch (...) {
    return false;
  }
}

} // namespace orv::test
