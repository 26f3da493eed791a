/*
 * Turns one track's chunks into a continuous run of mono audio at the output rate and hands it to
 * yield_. The public calls post blocks to queue_, and the feed's changing state is touched there,
 * without a lock. place fits a chunk to the time line, convert resamples it, and yieldBuffer trims
 * the result to the length owed. Chunks wait in pending_ until the output rate is known. Stopping,
 * by failure or not, goes through end, after which posted blocks do nothing.
 */
#include "app/meetings/live/MeetingStreamingTranscriberFeed.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// A jump in the chunks' positions is filled with silence, at most ten minutes of it.
constexpr double longestFilledGapSeconds = 600;

} // namespace

// The posting calls use shared_from_this, which needs a shared_ptr to own the feed already.
std::shared_ptr<MeetingStreamingTranscriberFeed>
MeetingStreamingTranscriberFeed::create(MeetingTrack track, Yield yield, InputEnded inputEnded,
                                        Failure onFailure) {
  return std::shared_ptr<MeetingStreamingTranscriberFeed>(new MeetingStreamingTranscriberFeed(
      track, std::move(yield), std::move(inputEnded), std::move(onFailure)));
}

MeetingStreamingTranscriberFeed::MeetingStreamingTranscriberFeed(MeetingTrack track, Yield yield,
                                                                 InputEnded inputEnded,
                                                                 Failure onFailure)
    : queue_("orvindle.meeting.transcriber-feed"), track_(track), yield_(std::move(yield)),
      inputEnded_(std::move(inputEnded)), onFailure_(std::move(onFailure)) {}

void MeetingStreamingTranscriberFeed::setOutputRate(double rate) {
  auto self = shared_from_this();
  queue_.post([self, rate] {
    if (self->ended_ || self->outputRate_ || !std::isfinite(rate) || !(rate > 0))
      return;
    self->outputRate_ = rate;
    // The held chunks are moved out first, since a failure in place runs end, which clears
    // pending_ while the loop is going.
    auto held = std::move(self->pending_);
    self->pending_.clear();
    self->pendingSamples_ = 0;
    for (const auto& chunk : held)
      self->place(chunk);
  });
}

void MeetingStreamingTranscriberFeed::append(MeetingAudioChunk chunk) {
  auto self = shared_from_this();
  queue_.post([self, chunk = std::move(chunk)]() mutable {
    if (self->ended_ || chunk.samples.empty() || !std::isfinite(chunk.sampleRate) ||
        !(chunk.sampleRate > 0))
      return;
    if (!self->outputRate_) {
      self->pendingSamples_ += int64_t(chunk.samples.size());
      self->pending_.push_back(std::move(chunk));
      return;
    }
    self->place(chunk);
  });
}

void MeetingStreamingTranscriberFeed::place(const MeetingAudioChunk& chunk) {
  if (!converter_) {
    inputRate_ = chunk.sampleRate;
    converter_ = AudioConverter::create({inputRate_, 1}, {*outputRate_, 1});
    if (!converter_)
      return fail(MeetingLiveError::helper("Could not prepare live transcription audio."));
  }
  if (chunk.sampleRate != inputRate_)
    return; // the meeting feed delivers one rate; another cannot join this time line
  if (!origin_) {
    origin_ = double(chunk.startSample) / chunk.sampleRate;
    // The first chunk is expected where it starts, so a track that begins late gets no leading
    // silence.
    expectedSample_ = chunk.startSample;
  }
  int64_t jump = chunk.startSample - *expectedSample_;
  size_t skip = 0;
  if (jump > 0) {
    // At 48000 Hz a jump of 96000 samples becomes 2 s of silence.
    auto filled = std::min<int64_t>(jump, int64_t(longestFilledGapSeconds * inputRate_));
    convert(std::vector<float>(size_t(filled), 0.0f));
  } else if (jump < 0) {
    // A chunk of 960 samples that starts 400 before the expected position loses its first 400, and
    // 560 are converted.
    skip = size_t(std::min<int64_t>(-jump, int64_t(chunk.samples.size()))); // already heard
  }
  expectedSample_ = chunk.startSample + int64_t(chunk.samples.size());
  if (skip < chunk.samples.size())
    convert(std::vector<float>(chunk.samples.begin() + std::ptrdiff_t(skip), chunk.samples.end()));
}

void MeetingStreamingTranscriberFeed::convert(const std::vector<float>& samples) {
  if (ended_ || samples.empty())
    return;
  PcmBuffer input = PcmBuffer::make({inputRate_, 1}, 0);
  input.channels[0] = samples;
  input.frameCapacity = input.frameLength = samples.size();
  inputFrames_ += int64_t(samples.size());
  double ratio = *outputRate_ / inputRate_;
  // 480 samples going from 48000 to 16000 Hz need 160 frames; drainCapacity is added as spare
  // room.
  auto output =
      PcmBuffer::make({*outputRate_, 1}, size_t(double(samples.size()) * ratio) + drainCapacity);
  size_t offset = 0;
  while (!ended_) {
    size_t consumed = 0;
    if (!converter_->convert(input, offset, consumed, output))
      return fail(MeetingLiveError::helper("Could not convert live transcription audio."));
    offset += consumed;
    if (output.frameLength > 0 && !yieldBuffer(output))
      return;
    // Used-up input alone does not end the loop, as the converter may still have frames to give;
    // it ends once no frames come out and the input is used up or no more is taken.
    if (output.frameLength == 0 && (offset >= input.frameLength || consumed == 0))
      return;
  }
}

void MeetingStreamingTranscriberFeed::drain() {
  if (!converter_ || !outputRate_)
    return;
  while (!ended_) {
    auto output = PcmBuffer::make({*outputRate_, 1}, drainCapacity);
    if (!output.hasFloatChannelData())
      return fail(MeetingLiveError::helper("Could not finalise live transcription audio buffers."));
    if (!converter_->drain(output))
      return fail(
          MeetingLiveError::helper("Could not finalise live transcription audio conversion."));
    // yieldBuffer cuts frameLength to what is owed, so testing it afterwards also stops the loop
    // when the converter still gives frames but none are owed.
    if (!yieldBuffer(output) || output.frameLength == 0)
      return;
  }
}

// Keeps the total output as long as the input was. 480 input frames at 48000 Hz owe 160 at 16000;
// with 150 sent, a buffer of 20 gives 10 and the rest is dropped.
bool MeetingStreamingTranscriberFeed::yieldBuffer(PcmBuffer& buffer) {
  double rate = buffer.format.sampleRate;
  auto owedTotal = int64_t(std::llround(double(inputFrames_) * rate / inputRate_));
  auto frames = std::clamp<int64_t>(owedTotal - outputFrames_, 0, int64_t(buffer.frameLength));
  buffer.frameLength = size_t(frames);
  if (frames == 0)
    return true;
  std::vector<float> samples(buffer.channels[0].begin(), buffer.channels[0].begin() + frames);
  bool taken = yield_(std::move(samples), double(outputFrames_) / rate);
  outputFrames_ += frames;
  if (!taken) {
    fail(MeetingLiveError::helper("Live transcription could not keep up with the meeting audio."));
    return false;
  }
  return true;
}

void MeetingStreamingTranscriberFeed::end() {
  ended_ = true;
  pending_.clear();
  pendingSamples_ = 0;
  if (inputEnded_) {
    // Moved out and cleared before the call, so the callback runs at most once.
    auto ended = std::move(inputEnded_);
    inputEnded_ = nullptr;
    ended();
  }
}

void MeetingStreamingTranscriberFeed::fail(MeetingLiveError error) {
  if (failure_)
    return;
  // The first failure is kept; setting it before end means a further failure during the callbacks
  // returns at once.
  failure_ = error;
  end();
  if (onFailure_)
    onFailure_(error);
}

void MeetingStreamingTranscriberFeed::close() {
  auto self = shared_from_this();
  queue_.post([self] {
    if (self->ended_)
      return;
    self->drain();
    // drain may have failed, and fail has then ended the feed already.
    if (!self->ended_)
      self->end();
  });
  // Waits for the block above, so the converter's tail has gone to yield_ by the time close
  // returns; the engine relies on this before it finishes the analysis.
  queue_.sync();
}

// Ends the feed without draining or waiting; the captured self keeps it alive until the block has
// run.
void MeetingStreamingTranscriberFeed::abandon() {
  auto self = shared_from_this();
  queue_.post([self] {
    if (!self->ended_)
      self->end();
  });
}

} // namespace orv
