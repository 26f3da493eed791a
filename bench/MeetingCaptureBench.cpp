#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "bench/BenchAudio.h"
#include "bench/BenchOnce.h"
#include "platform/audio/ScriptedAudioSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace orv;
using Steady = std::chrono::steady_clock;

using bench::scratch;
using bench::tone;

// A capture on a scripted server: a 48 kHz mono microphone and a 48 kHz stereo output monitor,
// delivering 10 ms buffers, the main thread run by the manual clock.
struct Meeting {
  ManualClock clock;
  ScriptedAudioSystem audio;
  AudioSource mic{1, "mic", "Microphone", {48000, 1}};
  AudioSource monitor{2, "out.monitor", "Monitor", {48000, 2}, true};
  std::vector<float> micBuffer = tone(mic.format, 480);
  std::vector<float> systemBuffer = tone(monitor.format, 480);
  fs::path folder = scratch("orv-bench-meeting") / "capture";
  std::unique_ptr<MeetingCaptureService> service;

  explicit Meeting(MeetingCaptureService::Parameters parameters) {
    Log::setSink([](const std::string&) {});
    audio.setSources({mic, monitor});
    audio.setDefaultOutputMonitor(monitor);
    service = std::make_unique<MeetingCaptureService>(MeetingCaptureService::Environment{
        audio, [this] { return mic; }, clock, clock, parameters});
    service->liveFeed = MeetingAudioFeed::create();
    if (!service->start(folder).ok())
      throw std::runtime_error("the capture did not start");
  }
  ~Meeting() {
    service.reset();
    fs::remove_all(folder.parent_path());
    Log::setSink({});
  }
  void play(double seconds) {
    for (int i = 0; i < int(seconds * 100); ++i) {
      audio.feed(micBuffer, "mic");
      audio.feed(systemBuffer, "out.monitor", toSeconds(clock.now().time_since_epoch()));
      clock.advanceSeconds(0.01);
    }
  }
};

// One second of both tracks: conversion to 16 kHz, the two track files, two open windows, the
// live feed and the meters. The time per iteration is the CPU share of one second of meeting.
void BM_TwoTrackCapturePerSecond(benchmark::State& state) {
  Meeting meeting({10, 5}); // after 5 s two windows are always open
  meeting.play(6);
  for (auto _ : state)
    meeting.play(1);
  state.counters["open_windows"] = double(meeting.service->openWindowCount());
}
BENCHMARK(BM_TwoTrackCapturePerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(20));

// The live feed's lock is held for the whole of each append and gap call the capture makes:
// the longest such call over 10 ms buffers of the track format and one-second silence slices.
void BM_FeedLockHoldPerBuffer(benchmark::State& state) {
  auto feed = MeetingAudioFeed::create();
  PcmBuffer buffer = PcmBuffer::make({16000, 1}, 160);
  buffer.frameLength = 160;
  auto data = tone({16000, 1}, 160);
  std::copy(data.begin(), data.end(), buffer.channels[0].begin());
  double worst = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    auto began = Steady::now();
    if (++calls % 100 == 0)
      feed->appendGap(MeetingTrack::system, 16000, 16000);
    else
      feed->append(buffer, MeetingTrack::system);
    worst =
        std::max(worst, std::chrono::duration<double, std::micro>(Steady::now() - began).count());
  }
  feed->finish();
  state.counters["worst_hold_us"] = worst;
}
BENCHMARK(BM_FeedLockHoldPerBuffer);

// From `stop` to the Recording after 31 s of meeting in which window 1 was missed: closing the
// tracks and the open window, rebuilding window 1 (30 s of both tracks) and reporting.
void BM_StopToRecordingWithOneRebuiltWindow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto meeting = std::make_unique<Meeting>(MeetingCaptureService::Parameters{});
    meeting->play(26);
    meeting->service->missedWindows = {{7, 1.0}};
    state.ResumeTiming();
    auto recording = meeting->service->stop();
    benchmark::DoNotOptimize(recording.ok());
    state.PauseTiming();
    meeting.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StopToRecordingWithOneRebuiltWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(3));

} // namespace
