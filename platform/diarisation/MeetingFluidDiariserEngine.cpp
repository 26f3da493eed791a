/*
 * Puts one set of speaker models, loaded on first use, behind a mutex and turns its failures into
 * MeetingLiveError. diarise and embedding both go through models(), which waits for the shared
 * load and hands back the stored pointer, and then take lock_ for the run itself. embedding also
 * checks and resamples its audio, cuts it into pieces and combines their normalised vectors into
 * one. lock_ is not recursive, so models() has to return before its caller takes the lock.
 */
#include "platform/diarisation/MeetingFluidDiariserEngine.h"

#include "common/MeetingLiveError.h"
#include "platform/audio/AudioConverter.h"
#include "platform/diarisation/FeatureSpeakerModels.h"

#include <cmath>

namespace orv {
namespace {

constexpr double diarisationRate = 16000;

[[noreturn]] void fail(const char* message) {
  throw MeetingLiveError::helper(message);
}

} // namespace

MeetingFluidDiariserEngine::MeetingFluidDiariserEngine(Loader loader)
    : loader_(std::move(loader)) {}

MeetingFluidDiariserEngine& MeetingFluidDiariserEngine::shared() {
  static MeetingFluidDiariserEngine engine(
      [] { return std::make_shared<FeatureSpeakerModels>(FeatureSpeakerModels::Parameters{}); });
  return engine;
}

void MeetingFluidDiariserEngine::ensureModels() {
  std::shared_future<std::shared_ptr<SpeakerDiarisationModels>> loading;
  {
    std::lock_guard guard(lock_);
    if (manager_)
      return;
    // The load starts under lock_, so callers that race here share one future and loader_ runs
    // once.
    if (!loading_)
      loading_ = std::async(std::launch::async, loader_).share();
    // Each caller waits on its own copy after the lock is released; waiting inside this block
    // would hold lock_ for as long as the load takes.
    loading = *loading_;
  }
  std::shared_ptr<SpeakerDiarisationModels> loaded;
  try {
    loaded = loading.get(); // a failed load stays failed for the life of the process
  } catch (...) {
  }
  if (!loaded)
    fail("Speaker models could not be loaded");
  std::lock_guard guard(lock_);
  // Callers that waited together arrive here with the same pointer, and the first one stores it.
  if (!manager_)
    manager_ = std::move(loaded);
}

std::shared_ptr<SpeakerDiarisationModels> MeetingFluidDiariserEngine::models() {
  ensureModels();
  std::lock_guard guard(lock_);
  if (!manager_)
    fail("Speaker models could not be loaded");
  return manager_;
}

std::vector<SpeakerDiarisationSegment>
MeetingFluidDiariserEngine::diarise(const std::vector<float>& samples16k) {
  auto manager = models();
  std::lock_guard guard(lock_);
  manager->resetSpeakers();
  std::vector<SpeakerDiarisationSegment> segments;
  bool failed = false;
  try {
    segments = manager->diarise(samples16k);
  } catch (...) {
    // Throwing here would skip the second reset, so the failure is only noted until that has run.
    failed = true;
  }
  manager->resetSpeakers(); // no speaker knowledge carries from one run to the next
  if (failed)
    fail("Speaker analysis failed");
  return segments;
}

std::vector<float> MeetingFluidDiariserEngine::embedding(const std::vector<float>& samples,
                                                         double sampleRate) {
  if (!std::isfinite(sampleRate) || !(sampleRate > 0))
    fail("Invalid audio sample rate");
  if (double(samples.size()) / sampleRate < 3.0)
    fail("Not enough speech");
  auto audio = resampleForDiarisation(samples, sampleRate);
  auto manager = models();
  size_t n = audio.size();
  if (n == 0)
    fail("Not enough speech");
  // Rounds up, and the bounds below then share the samples out evenly: 400,000 samples give 3
  // pieces ending at 133,333, 266,666 and 400,000, not two full ones and a short tail.
  size_t pieces = (n + longestPiece - 1) / longestPiece;
  std::lock_guard guard(lock_);
  std::vector<double> sum;
  for (size_t i = 0; i < pieces; ++i) {
    size_t from = i * n / pieces, to = (i + 1) * n / pieces;
    std::vector<float> piece(audio.begin() + std::ptrdiff_t(from),
                             audio.begin() + std::ptrdiff_t(to));
    std::vector<float> raw;
    try {
      raw = manager->embedding(piece);
    } catch (...) {
      fail("Speaker embedding failed");
    }
    auto unit = normalised(raw);
    if (!unit)
      fail("Not enough speech");
    if (sum.empty())
      sum.assign(unit->size(), 0.0);
    if (sum.size() != unit->size())
      fail("Speaker embedding failed");
    // A piece counts by its length in samples and not by the size of its raw vector, since unit
    // has length 1.
    for (size_t k = 0; k < sum.size(); ++k)
      sum[k] += double((*unit)[k]) * double(to - from);
  }
  auto result = normalised(std::vector<float>(sum.begin(), sum.end()));
  if (!result)
    fail("Not enough speech");
  return *result;
}

std::optional<std::vector<float>>
MeetingFluidDiariserEngine::normalised(const std::vector<float>& vector) {
  if (vector.empty())
    return std::nullopt;
  // Summed in double because the square of a large float, such as 1e20, overflows float.
  double squares = 0;
  for (float v : vector) {
    if (!std::isfinite(v))
      return std::nullopt;
    squares += double(v) * double(v);
  }
  double norm = std::sqrt(squares);
  if (!(norm > 1e-12) || !std::isfinite(norm))
    return std::nullopt;
  std::vector<float> out(vector.size());
  for (size_t i = 0; i < vector.size(); ++i)
    out[i] = float(double(vector[i]) / norm);
  return out;
}

std::vector<float>
MeetingFluidDiariserEngine::resampleForDiarisation(const std::vector<float>& samples,
                                                   double sampleRate) {
  if (!std::isfinite(sampleRate) || !(sampleRate > 0))
    fail("Invalid meeting audio");
  for (float s : samples)
    if (!std::isfinite(s))
      fail("Invalid meeting audio");
  if (sampleRate == diarisationRate)
    return samples;
  // Three seconds at 44,100 Hz are 132,300 samples, which become 48,000 here, plus 16 spare
  // places.
  size_t capacity = size_t(std::ceil(double(samples.size()) * diarisationRate / sampleRate)) + 16;
  auto out = AudioConverter::resampleWhole(samples, sampleRate, diarisationRate, capacity);
  if (!out)
    fail("Audio conversion failed");
  return *out;
}

} // namespace orv
