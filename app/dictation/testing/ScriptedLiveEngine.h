#pragma once

#include "app/dictation/transcription/StreamingTranscriber.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace orv::test {

// A live engine for the transcription manager's tests: it records what it is asked, answers its
// connect at once (or as scripted), holds finish() until the test answers it, and counts the
// PCM it is handed.
class ScriptedLiveEngine final : public LiveEngine {
public:
  std::function<void(const std::string&)> partial;
  std::function<void(std::exception_ptr)> failure;
  std::optional<Outcome<std::monostate>> connectOutcome = Outcome<std::monostate>::success({});
  std::vector<std::vector<std::string>> starts;
  std::vector<std::vector<std::string>> keywordUpdates;
  std::function<void(Outcome<std::string>)> pendingFinish;
  int finishes = 0;
  int finishCancels = 0;
  int cancels = 0;
  std::string trace = "engine=analyzer+whisper model=base";
  double sampleRate = 24000;

  void setOnPartial(std::function<void(const std::string&)> callback) override {
    partial = std::move(callback);
  }
  void setOnFailure(std::function<void(std::exception_ptr)> callback) override {
    failure = std::move(callback);
  }
  void start(std::vector<std::string> keywords,
             std::function<void(Outcome<std::monostate>)> done) override {
    starts.push_back(std::move(keywords));
    if (connectOutcome)
      done(*connectOutcome);
  }
  void updateKeywords(std::vector<std::string> keywords) override {
    keywordUpdates.push_back(std::move(keywords));
  }
  void append(std::string_view pcm) override {
    std::lock_guard lock(mutex_);
    bytes_ += int64_t(pcm.size());
    ++chunks_;
  }
  std::function<void()> finish(std::function<void(Outcome<std::string>)> done) override {
    ++finishes;
    pendingFinish = std::move(done);
    return [this] { ++finishCancels; };
  }
  void cancel() override { ++cancels; }
  CapturedAudio capturedAudio() const override {
    std::lock_guard lock(mutex_);
    return CapturedAudio{bytes_, sampleRate};
  }
  std::string engineTrace() const override { return trace; }

  // Plays `seconds` of captured audio.
  void capture(double seconds) {
    std::lock_guard lock(mutex_);
    bytes_ = int64_t(seconds * sampleRate * 2);
  }
  int chunks() const {
    std::lock_guard lock(mutex_);
    return chunks_;
  }
  void answerFinish(Outcome<std::string> outcome) {
    auto done = std::move(pendingFinish);
    pendingFinish = nullptr;
    if (done)
      done(std::move(outcome));
  }

private:
  mutable std::mutex mutex_;
  int64_t bytes_ = 0;
  int chunks_ = 0;
};

} // namespace orv::test
