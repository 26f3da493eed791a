/*
 * Passes captured PCM through a serial queue, turning 16-bit samples into floats and resampling
 * them when a converter is set up. Each public step posts a closure that holds the shared State,
 * so queued work stays valid after the feed itself is gone. Chunks wait in `pending` until
 * setOutputFormat supplies a rate, then flow straight through convertAndYield. finish closes the
 * stream, and steps queued behind it see isFinished and return.
 */
#include "app/dictation/transcription/OnDeviceAudioFeed.h"

#include "base/SerialQueue.h"
#include "platform/speech/SpeechResampler.h"

#include <cstring>
#include <optional>

namespace orv {

struct OnDeviceAudioFeed::State {
  Yield yield;
  std::function<void()> finished;
  std::function<void()> onFirstBuffer;
  double inputRate = 0;
  // No value means the rate is still unknown and chunks must be held.
  std::optional<double> outputRate;
  std::unique_ptr<SpeechResampler> converter;
  std::vector<std::vector<uint8_t>> pending;
  bool isFinished = false;
  bool didYield = false;
};

OnDeviceAudioFeed::OnDeviceAudioFeed(double inputSampleRate, std::shared_ptr<Executor> queue,
                                     Yield yield, std::function<void()> finished)
    : inputSampleRate_(inputSampleRate), queue_(std::move(queue)),
      state_(std::make_shared<State>()), count_(std::make_shared<Count>()) {
  state_->yield = std::move(yield);
  state_->finished = std::move(finished);
  state_->inputRate = inputSampleRate;
}

OnDeviceAudioFeed::OnDeviceAudioFeed(Yield yield, std::function<void()> finished)
    : OnDeviceAudioFeed(takeSampleRate, std::make_shared<SerialQueue>("orvindle.ondevice.feed"),
                        std::move(yield), std::move(finished)) {}

OnDeviceAudioFeed::~OnDeviceAudioFeed() = default;

void OnDeviceAudioFeed::setOnFirstBuffer(std::function<void()> callback) {
  auto state = state_;
  // Posted like the audio, so it has to be queued ahead of the step that yields the first buffer;
  // a callback set after that is not called.
  queue_->post([state, callback = std::move(callback)] { state->onFirstBuffer = callback; });
}

int64_t OnDeviceAudioFeed::capturedBytes() const {
  // The count grows when the queue reaches a chunk, so it can lag behind append calls just made.
  std::lock_guard lock(count_->countLock);
  return count_->capturedBytes;
}

void OnDeviceAudioFeed::append(std::string_view bytes) {
  if (bytes.empty())
    return;
  // The view may not outlive this call, so the bytes are copied before the work is queued.
  std::vector<uint8_t> chunk(bytes.begin(), bytes.end());
  auto state = state_;
  auto count = count_;
  queue_->post([state, count, chunk = std::move(chunk)] {
    if (state->isFinished)
      return;
    {
      // Whole chunk sizes are counted, held chunks included. At 24 kHz, 48000 bytes are one second
      // of audio.
      std::lock_guard lock(count->countLock);
      count->capturedBytes += int64_t(chunk.size());
    }
    if (state->outputRate)
      convertAndYield(*state, chunk);
    else
      state->pending.push_back(chunk);
  });
}

void OnDeviceAudioFeed::setOutputFormat(double sampleRate) {
  auto state = state_;
  queue_->post([state, sampleRate] {
    if (state->isFinished || state->outputRate)
      return;
    state->outputRate = sampleRate;
    // With equal rates no converter is needed and samples are only scaled.
    if (sampleRate != state->inputRate && sampleRate == SpeechResampler::outputRate) {
      auto converter = std::make_unique<SpeechResampler>(int(state->inputRate));
      if (converter->isValid())
        state->converter = std::move(converter);
    }
    // The held chunks go out within this one queue step, so a chunk appended later cannot overtake
    // them.
    auto held = std::move(state->pending);
    state->pending.clear();
    for (const auto& chunk : held)
      convertAndYield(*state, chunk);
  });
}

void OnDeviceAudioFeed::finish() {
  auto state = state_;
  queue_->post([state] {
    if (state->isFinished)
      return;
    state->isFinished = true;
    state->pending.clear();
    if (state->finished)
      state->finished();
  });
}

void OnDeviceAudioFeed::convertAndYield(State& state, const std::vector<uint8_t>& chunk) {
  // Two bytes make one sample, so a chunk of a single byte yields nothing.
  size_t frames = chunk.size() / 2;
  if (frames == 0)
    return;
  std::vector<int16_t> input(frames);
  std::memcpy(input.data(), chunk.data(), frames * 2); // little-endian machines
  std::vector<float> buffer(frames);
  // Scales to the range from -1 up to just under 1: -32768 becomes -1.0 and 16384 becomes 0.5.
  for (size_t i = 0; i < frames; ++i)
    buffer[i] = float(input[i]) / 32768.0f;
  // The converter takes floats but returns 16-bit samples, so its output is scaled a second time.
  // The buffer takes the converted length, which differs from the input's.
  if (state.converter) {
    std::vector<int16_t> converted;
    state.converter->convert(buffer.data(), buffer.size(), converted);
    if (converted.empty())
      return; // nothing came out of this chunk yet
    buffer.resize(converted.size());
    for (size_t i = 0; i < converted.size(); ++i)
      buffer[i] = float(converted[i]) / 32768.0f;
  }
  if (state.yield)
    state.yield(std::move(buffer));
  // Reached only after a buffer was really produced; a chunk that gave no converter output leaves
  // the first-buffer callback still due.
  if (!state.didYield) {
    state.didYield = true;
    if (state.onFirstBuffer)
      state.onFirstBuffer();
  }
}

} // namespace orv
