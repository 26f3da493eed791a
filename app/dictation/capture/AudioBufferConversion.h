#pragma once

#include "platform/audio/AudioConverter.h"
#include "platform/audio/PcmBuffer.h"
#include "platform/audio/SampleBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orv {

// Stateless helpers that turn captured audio into the forms the rest of the system uses. Any
// thread; a converter they return is used by one thread at a time.

// A copy of a captured block as a float PCM buffer in its own rate and channel count; nothing
// when it holds no frames or has no valid format.
std::optional<PcmBuffer> makePCMBuffer(const SampleBuffer& sampleBuffer);

// A converter from `from` to `to`, its channel map repaired where an output channel has no
// input (output channel n takes input channel n, a mono target the first input channel).
std::unique_ptr<AudioConverter> makeConverter(const AudioFormat& from, const AudioFormat& to);

// Converts one buffer, keeping the converter's state for the next one. Capacity: the input
// length times the rate ratio, truncated, plus 1024 frames. Nothing on failure (logged under
// `logTag`) or no output.
std::optional<PcmBuffer> convert(const PcmBuffer& input, AudioConverter& converter,
                                 const AudioFormat& to, std::string_view logTag = "AudioBuffer");

// Level of the first channel in dBFS (RMS); -160 for no data or silence.
float rmsPowerDecibels(const PcmBuffer& buffer);

// Any sample of any channel not equal to 0 (a NaN counts).
bool hasNonZeroSample(const PcmBuffer& buffer);

// The first channel as signed 16-bit little-endian samples (truncated; -1 gives -32767).
std::vector<uint8_t> pcm16Data(const PcmBuffer& buffer);

} // namespace orv
