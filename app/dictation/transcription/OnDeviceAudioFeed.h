#pragma once

#include "base/Executor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace orv {

class SpeechResampler;

// The take's PCM on its way to the live analyser. Chunks (signed 16-bit little-endian mono at
// the input rate) arrive from key-down on, before the analyser's rate is known: they are held
// back, and once the rate is set every chunk (the held ones first, in arrival order) is
// converted and yielded. It also counts the bytes the take captured, read from other threads.
// Every step except the count runs on the feed's own serial queue, in the order of the calls.
class OnDeviceAudioFeed {
public:
  // Receives each converted buffer (mono float at the output rate), on the queue.
  using Yield = std::function<void(std::vector<float>)>;

  OnDeviceAudioFeed(double inputSampleRate, std::shared_ptr<Executor> queue, Yield yield,
                    std::function<void()> finished);
  // A feed of the take's 24 kHz PCM on a serial queue of its own.
  OnDeviceAudioFeed(Yield yield, std::function<void()> finished);
  ~OnDeviceAudioFeed();
  OnDeviceAudioFeed(const OnDeviceAudioFeed&) = delete;
  OnDeviceAudioFeed& operator=(const OnDeviceAudioFeed&) = delete;

  static constexpr double takeSampleRate = 24000;

  // An empty chunk is ignored; others are counted and held or converted.
  void append(std::string_view chunk);
  // The first rate wins; releases the held chunks.
  void setOutputFormat(double sampleRate);
  // Ends the stream; held chunks are dropped and later calls do nothing.
  void finish();

  int64_t capturedBytes() const;
  double inputSampleRate() const { return inputSampleRate_; }
  // `callback` is called once, on the queue, after the first buffer was yielded.
  void setOnFirstBuffer(std::function<void()> callback);

private:
  struct State;
  struct Count {
    std::mutex countLock;
    int64_t capturedBytes = 0;
  };
  static void convertAndYield(State& state, const std::vector<uint8_t>& chunk);

  const double inputSampleRate_;
  std::shared_ptr<Executor> queue_;
  std::shared_ptr<State> state_; // touched on the queue only
  std::shared_ptr<Count> count_;
};

} // namespace orv
