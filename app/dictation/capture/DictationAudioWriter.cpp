/*
 * Carries each captured buffer through conversion, the take file, the open segments and the
 * callbacks. The main thread adds and removes segments in the same list that captureOutput walks,
 * so the list, the files and the figures are touched only under the lock. Opening a segment and
 * finishing one happen outside it, which keeps the capture thread from waiting on them. A writer
 * serves a single take: after stop() it accepts no more audio.
 */
#include "app/dictation/capture/DictationAudioWriter.h"

#include "app/dictation/capture/AudioBufferConversion.h"
#include "base/Log.h"

#include <algorithm>
#include <utility>

namespace orv {

std::unique_ptr<DictationAudioWriter>
DictationAudioWriter::create(const std::filesystem::path& url, const AudioFileSettings& settings,
                             std::string* error) {
  auto take = AudioFileWriter::open(url, settings, error);
  if (!take)
    return nullptr;
  std::unique_ptr<DictationAudioWriter> writer(new DictationAudioWriter());
  writer->settings = settings;
  // The format comes from the opened file, so it is fixed before any buffer arrives and every
  // conversion aims at it.
  writer->processingFormat_ = take->processingFormat();
  writer->file = std::move(take);
  return writer;
}

bool DictationAudioWriter::openSegment(int index, const std::filesystem::path& url,
                                       std::string* error) {
  auto segmentFile = AudioFileWriter::open(url, settings, error); // outside the lock
  if (!segmentFile)
    return false;
  double rate = segmentFile->processingFormat().sampleRate;
  std::lock_guard guard(lock);
  // The segment receives audio from the next buffer written after this point. Appending keeps the
  // list oldest first, which finishOldestSegment relies on.
  segments.push_back(OpenSegment{index, url, std::move(segmentFile), rate, 0, false});
  return true;
}

// Works on a segment already taken out of the list, so it needs no lock. The length comes from the
// frames written, not from a clock: 360000 frames at 24000 a second are 15 s. A rate of zero gives
// 0 instead of a division by zero.
DictationAudioWriter::FinishedSegment DictationAudioWriter::finish(OpenSegment& segment) {
  if (segment.file)
    segment.file->close();
  segment.file.reset();
  double duration =
      segment.sampleRate > 0 ? double(segment.framesWritten) / segment.sampleRate : 0.0;
  return FinishedSegment{segment.index, segment.url, duration, segment.hadSignal};
}

// Once moved out under the lock, the segment is out of the capture thread's reach and can be
// closed without holding up the next buffer.
std::optional<DictationAudioWriter::FinishedSegment> DictationAudioWriter::finishOldestSegment() {
  OpenSegment oldest;
  {
    std::lock_guard guard(lock);
    if (segments.empty())
      return std::nullopt;
    oldest = std::move(segments.front());
    segments.erase(segments.begin());
  }
  return finish(oldest);
}

std::vector<DictationAudioWriter::FinishedSegment> DictationAudioWriter::finishAllSegments() {
  std::vector<OpenSegment> taken;
  {
    std::lock_guard guard(lock);
    taken.swap(segments);
  }
  std::vector<FinishedSegment> finished;
  for (auto& s : taken)
    finished.push_back(finish(s));
  return finished;
}

// A repeated call finds no file and no segments and does nothing, so callers may stop twice.
// Segment files are closed but stay on disk.
void DictationAudioWriter::stop() {
  std::lock_guard guard(lock);
  isCapturing_ = false;
  if (file)
    file->close();
  file.reset();
  converter.reset();
  for (auto& s : segments)
    if (s.file)
      s.file->close();
  segments.clear();
}

void DictationAudioWriter::captureOutput(const SampleBuffer& sampleBuffer) {
  // Done before taking the lock, since it uses no shared state.
  std::optional<PcmBuffer> input = makePCMBuffer(sampleBuffer);
  if (!input)
    return;
  std::unique_lock guard(lock);
  if (!isCapturing_ || !file)
    return;
  // Built at the first buffer and again whenever the input format changes; otherwise the same
  // converter is reused.
  if (!converter || converter->inputFormat() != input->format)
    converter = makeConverter(input->format, processingFormat_);
  if (!converter)
    return;
  std::optional<PcmBuffer> converted = convert(*input, *converter, processingFormat_);
  if (!converted)
    return;
  std::string error;
  // A buffer the take file refuses goes no further: it reaches no segment, no level figure and no
  // callback.
  if (!file->write(*converted, &error)) {
    // A full disk fails every buffer after the first: said once.
    if (std::exchange(writeFailed_, true))
      return;
    // Copied while the lock is held, because setOnWriteFailed may replace it, and called after the
    // release.
    auto failed = onWriteFailed;
    guard.unlock();
    Log::line("AudioRecorder", "write failed: " + error);
    if (failed)
      failed(error);
    return;
  }
  float power = rmsPowerDecibels(*converted);
  latestPower_ = power;
  peakPower_ = std::max(peakPower_, power);
  bool signal = hasNonZeroSample(*converted);
  hadSignal_ = hadSignal_ || signal;
  // A failed segment write is logged and affects that segment alone. Its frames are not counted,
  // so its reported length covers just what was written.
  for (auto& s : segments) {
    if (!s.file)
      continue;
    if (s.file->write(*converted, &error)) {
      s.framesWritten += int64_t(converted->frameLength);
      s.hadSignal = s.hadSignal || signal;
    } else {
      Log::line("AudioRecorder", "segment " + std::to_string(s.index) + " write failed: " + error);
    }
  }
  // The mutex is not recursive, so a callback that called back into the writer under the lock
  // would deadlock. Because copies are used, a callback that has just been replaced may still run
  // for the buffer in progress.
  BufferCallback bufferCopy = onBuffer;
  PCMCallback pcmCopy = onPCM;
  guard.unlock();
  if (bufferCopy)
    bufferCopy(*converted);
  if (pcmCopy)
    pcmCopy(pcm16Data(*converted));
}

// Takes effect with the next buffer; an empty function switches the callback off. The same holds
// for setOnPCM.
void DictationAudioWriter::setOnBuffer(BufferCallback callback) {
  std::lock_guard guard(lock);
  onBuffer = std::move(callback);
}

void DictationAudioWriter::setOnWriteFailed(std::function<void(std::string)> callback) {
  std::lock_guard guard(lock);
  onWriteFailed = std::move(callback);
}

void DictationAudioWriter::setOnPCM(PCMCallback callback) {
  std::lock_guard guard(lock);
  onPCM = std::move(callback);
}

bool DictationAudioWriter::hadSignal() const {
  std::lock_guard guard(lock);
  return hadSignal_;
}

float DictationAudioWriter::peakPower() const {
  std::lock_guard guard(lock);
  return peakPower_;
}

// Holds -160 until the first buffer has been written. The lock is needed because the capture
// thread updates the value.
float DictationAudioWriter::latestPower() const {
  std::lock_guard guard(lock);
  return latestPower_;
}

bool DictationAudioWriter::isCapturing() const {
  std::lock_guard guard(lock);
  return isCapturing_;
}

size_t DictationAudioWriter::openSegmentCount() const {
  std::lock_guard guard(lock);
  return segments.size();
}

} // namespace orv
