/*
 * Cuts a range of frames out of one audio file into a new one, reading at most 16000 frames at a
 * time. The loop in slice hands each block to a sink, which converts it if the writer's format
 * differs from the reader's. Failures leave as exceptions, except a read error after some frames
 * were copied.
 */
#include "app/meetings/capture/MeetingAudioSlicer.h"

#include "platform/audio/AudioConverter.h"
#include "platform/audio/AudioFileError.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioFileWriter.h"

#include <algorithm>

namespace orv {
namespace {

constexpr size_t bufferFrames = 16000;

// The writer takes its own processing format; a source of another rate or layout goes through
// a converter on the way.
class SliceSink {
public:
  SliceSink(std::unique_ptr<AudioFileWriter> writer, const AudioFormat& source)
      : writer_(std::move(writer)) {
    if (writer_->processingFormat() != source) {
      std::string error;
      converter_ = AudioConverter::create(source, writer_->processingFormat(), &error);
      if (!converter_)
        throw AudioFileError(error);
    }
  }
  void write(const PcmBuffer& buffer) {
    std::string error;
    if (!converter_) {
      if (!writer_->write(buffer, &error))
        throw AudioFileError(error);
      return;
    }
    // Sizes the output for the rate change: 16000 frames from 48000 Hz to 16000 Hz need 5333, and
    // the 64 extra frames cover the fraction cut off by the cast.
    double ratio = writer_->processingFormat().sampleRate / buffer.format.sampleRate;
    auto out = PcmBuffer::make(writer_->processingFormat(),
                               size_t(double(buffer.frameLength) * ratio) + 64);
    if (!converter_->convert(buffer, out, &error) || !writer_->write(out, &error))
      throw AudioFileError(error);
  }
  void close() {
    std::string error;
    if (!writer_->close(&error))
      throw AudioFileError(error);
  }

private:
  std::unique_ptr<AudioFileWriter> writer_;
  std::unique_ptr<AudioConverter> converter_;
};

} // namespace

uint32_t MeetingAudioSlicer::slice(const std::filesystem::path& source, int64_t firstFrame,
                                   uint32_t frames, const std::filesystem::path& destination,
                                   const AudioFileSettings& settings) {
  std::string error;
  auto reader = AudioFileReader::open(source, &error);
  if (!reader)
    throw AudioFileError(error);
  // Checked before the writer opens, so a start at or past the end creates no file.
  if (firstFrame < 0 || !reader->seek(firstFrame) || reader->atEnd())
    throw SliceError::nothingThere();
  auto writer = AudioFileWriter::open(destination, settings, &error);
  if (!writer)
    throw AudioFileError(error);
  SliceSink sink(std::move(writer), reader->processingFormat());
  auto buffer = PcmBuffer::make(reader->processingFormat(), bufferFrames);
  if (!buffer.hasFloatChannelData())
    throw SliceError::nothingThere();
  uint32_t copied = 0;
  uint32_t remaining = frames;
  while (remaining > 0) {
    if (!reader->read(buffer, std::min<size_t>(remaining, bufferFrames), &error)) {
      if (copied > 0)
        break; // what was copied stands; the read error is dropped
      throw AudioFileError(error);
    }
    // An empty read means the source ended early; the shorter copy still counts as a success.
    if (buffer.frameLength == 0)
      break;
    sink.write(buffer);
    copied += uint32_t(buffer.frameLength);
    remaining -= uint32_t(buffer.frameLength);
  }
  if (copied > 0) {
    // Closed explicitly so that an error while finishing the file is thrown, not lost in a
    // destructor.
    sink.close();
    return copied;
  }
  // Opening the writer already created the file, so an empty one is removed before the throw.
  std::error_code ignored;
  std::filesystem::remove(destination, ignored);
  throw SliceError::nothingThere();
}

} // namespace orv
