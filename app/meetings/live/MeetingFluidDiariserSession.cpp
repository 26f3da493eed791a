/*
 * Keeps a sliding window of one track's audio at 16 kHz and turns it into speaker turns. intake
 * places each chunk on the time line, notes where speech lies and reports when a run is due; run
 * diarises a copy of the window and emits turns for the stretch between the settled mark and its
 * new target. Centroids tie the engine's speaker IDs to labels that last across runs. run lets go
 * of mutex_ while diarising, so callers hold the acquire/release turn around it, or two runs could
 * settle the same stretch twice.
 */
#include "app/meetings/live/MeetingFluidDiariserSession.h"

#include "platform/diarisation/FeatureSpeakerModels.h"
#include "platform/diarisation/MeetingFluidDiariserEngine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orv {
namespace {

constexpr double rate = 16000;

int64_t roundHalfAway(double v) {
  return int64_t(std::llround(v));
}

} // namespace

MeetingFluidDiariserSession::MeetingFluidDiariserSession(MeetingTrack track, Diarise diarise,
                                                         int64_t step, int64_t window)
    : track_(track), diarise_(std::move(diarise)), step_(step), window_(window) {}

// Takes the next ticket and sleeps until it is served. Each acquire needs one release, also when
// run throws, or later tickets wait for ever.
void MeetingFluidDiariserSession::acquire() {
  std::unique_lock lock(turnLock_);
  uint64_t ticket = nextTicket_++;
  turnWake_.wait(lock, [&] { return serving_ == ticket; });
}

void MeetingFluidDiariserSession::release() {
  {
    std::lock_guard guard(turnLock_);
    ++serving_;
  }
  // Each waiter checks its own ticket, so waking just one could pick the wrong thread and leave
  // the right one asleep.
  turnWake_.notify_all();
}

size_t MeetingFluidDiariserSession::waiting() const {
  std::lock_guard guard(turnLock_);
  // The holder is not counted: with nextTicket_ at 3 and serving_ at 0, one caller has the turn
  // and two wait.
  return size_t(nextTicket_ - serving_) - (nextTicket_ > serving_ ? 1 : 0);
}

MeetingFluidDiariserSession::State MeetingFluidDiariserSession::state() const {
  std::lock_guard guard(mutex_);
  return s_;
}

void MeetingFluidDiariserSession::setState(State state) {
  std::lock_guard guard(mutex_);
  s_ = std::move(state);
}

bool MeetingFluidDiariserSession::intake(const MeetingAudioChunk& chunk) {
  auto samples =
      MeetingFluidDiariserEngine::resampleForDiarisation(chunk.samples, chunk.sampleRate);
  int64_t at = roundHalfAway(double(chunk.startSample) * rate / chunk.sampleRate);
  std::lock_guard guard(mutex_);
  if (at > s_.end) { // lost audio is silence
    // Silence beyond one window would be trimmed below anyway, so a long gap adds at most window_
    // samples while the end still jumps the full distance.
    s_.audio.insert(s_.audio.end(), size_t(std::min<int64_t>(at - s_.end, window_)), 0.0f);
    s_.end = at;
  }
  // Samples already held are skipped: with the end at 1000, a 300-sample chunk placed at 900 loses
  // its first 100 and adds 200.
  size_t skip = at < s_.end ? size_t(std::min<int64_t>(s_.end - at, int64_t(samples.size()))) : 0;
  std::vector<float> fresh(samples.begin() + std::ptrdiff_t(skip), samples.end());
  int64_t from = s_.end;
  s_.audio.insert(s_.audio.end(), fresh.begin(), fresh.end());
  s_.end += int64_t(fresh.size());
  if (!chunk.isGapPadding)
    keepSpeech(from, fresh);
  if (int64_t(s_.audio.size()) > window_) {
    size_t drop = s_.audio.size() - size_t(window_);
    s_.audio.erase(s_.audio.begin(), s_.audio.begin() + std::ptrdiff_t(drop));
  }
  s_.start = s_.end - int64_t(s_.audio.size());
  if (!s_.nextRun)
    s_.nextRun = s_.start + step_;
  // nextRun moves one step per due run, so after a long jump the following chunks each report a
  // run until it has caught up.
  if (s_.end < *s_.nextRun)
    return false;
  *s_.nextRun += step_;
  return true;
}

void MeetingFluidDiariserSession::keepSpeech(int64_t from, const std::vector<float>& samples) {
  FeatureSpeakerModels::Parameters parameters;
  for (auto [a, b] : FeatureSpeakerModels::speechRanges(samples, parameters)) {
    Range range{from + a, from + b};
    if (!s_.speechEligible.empty() && s_.speechEligible.back().second >= range.first)
      s_.speechEligible.back().second = std::max(s_.speechEligible.back().second, range.second);
    else
      s_.speechEligible.push_back(range);
  }
  // Ranges that fell out of the window are of no more use.
  int64_t oldest = s_.end - int64_t(s_.audio.size());
  // An unsettled range stays even when its audio has left the window.
  while (!s_.speechEligible.empty() &&
         s_.speechEligible.front().second <= std::min(oldest, s_.settled))
    s_.speechEligible.erase(s_.speechEligible.begin());
}

std::vector<MeetingSpeakerTurn> MeetingFluidDiariserSession::run(bool final) {
  std::vector<float> audio;
  int64_t start = 0, settled = 0, target = 0;
  std::vector<Range> eligible;
  {
    std::lock_guard guard(mutex_);
    // With the end at 80000 a live run aims for 32000; the max keeps the target from falling
    // behind what is settled.
    target = final ? s_.end : std::max(s_.end - holdback, s_.settled);
    if (s_.settled >= target)
      return {};
    bool overlaps = std::any_of(s_.speechEligible.begin(), s_.speechEligible.end(),
                                [&](auto r) { return r.first < target && s_.settled < r.second; });
    // A stretch without speech is settled without paying for a diarisation.
    if (!overlaps) {
      s_.settled = target;
      return {};
    }
    // The run works on a copy: chunks keep arriving (and the window moving) while it runs.
    audio = s_.audio;
    start = s_.start;
    settled = s_.settled;
    eligible = s_.speechEligible;
  }
  // If this throws, the settled mark has not moved, so the next run covers the same stretch again.
  auto segments = diarise_(audio);
  std::stable_sort(segments.begin(), segments.end(),
                   [](const auto& a, const auto& b) { return a.start < b.start; });
  std::lock_guard guard(mutex_);
  std::map<std::string, size_t> runLabels;
  std::map<size_t, int64_t> labelEnds;
  double duration = double(audio.size()) / rate;
  std::vector<MeetingSpeakerTurn> turns;
  for (const auto& segment : segments) {
    if (!std::isfinite(segment.start) || !std::isfinite(segment.end))
      continue;
    auto unit = MeetingFluidDiariserEngine::normalised(segment.embedding);
    if (!unit)
      continue;
    double s = std::clamp(double(segment.start), 0.0, duration);
    double e = std::clamp(double(segment.end), 0.0, duration);
    // The window also holds audio settled earlier; clipping to the settled mark keeps its turns
    // from being emitted again.
    int64_t lo = std::max(settled, start + roundHalfAway(s * rate));
    int64_t hi = std::min(start + roundHalfAway(e * rate), target);
    if (hi <= lo)
      continue;
    for (auto [a, b] : eligible) {
      int64_t ovLo = std::max(a, lo), ovHi = std::min(b, hi);
      if (ovLo >= ovHi)
        continue;
      auto known = runLabels.find(segment.speakerID);
      // The first usable segment of a speaker ID picks its label, and the ID keeps it for this run
      // even as centroids move.
      size_t label = known != runLabels.end() ? known->second : matchCentroid(*unit);
      runLabels[segment.speakerID] = label;
      auto end = labelEnds.find(label);
      // One label's turns must not overlap: if it already reaches 50000, a piece from 48000 to
      // 56000 counts from 50000.
      int64_t begin = end != labelEnds.end() ? std::max(ovLo, end->second) : ovLo;
      if (begin >= ovHi)
        continue;
      labelEnds[label] = ovHi;
      updateCentroid(label, *unit, float(double(ovHi - begin) / rate));
      int64_t startMs = roundHalfAway(double(begin) / 16.0);
      int64_t endMs = roundHalfAway(double(ovHi) / 16.0);
      if (startMs < endMs)
        turns.push_back({track_, "L" + std::to_string(label + 1), startMs, endMs, *unit});
    }
  }
  s_.settled = target;
  std::sort(turns.begin(), turns.end(), [](const auto& a, const auto& b) {
    return a.startMs != b.startMs ? a.startMs < b.startMs : a.localLabel < b.localLabel;
  });
  return turns;
}

// Finds the centroid closest to a unit-length embedding by cosine similarity, 0.7 at least, or
// adds a new one. It takes no lock, because run calls it with mutex_ held.
size_t MeetingFluidDiariserSession::matchCentroid(const std::vector<float>& embedding) {
  double best = 0.7;
  std::optional<size_t> found;
  for (size_t i = 0; i < s_.centroids.size(); ++i) {
    if (s_.centroids[i].size() != embedding.size())
      continue;
    auto unit = MeetingFluidDiariserEngine::normalised(s_.centroids[i]);
    if (!unit)
      continue;
    double similarity = 0;
    for (size_t k = 0; k < embedding.size(); ++k)
      similarity += double((*unit)[k]) * double(embedding[k]);
    if (similarity >= best) {
      best = similarity;
      found = i; // on equal similarity the later centroid wins
    }
  }
  if (found)
    return *found;
  // Starting from zeros with weight 0, the first update copies the embedding whole, since weight /
  // total is then 1.
  s_.centroids.emplace_back(embedding.size(), 0.0f);
  s_.centroidWeights.push_back(0.0f);
  return s_.centroids.size() - 1;
}

// Running mean weighted by seconds of speech: 1 s added to a centroid of weight 3 moves it a
// quarter of the way to the new embedding.
void MeetingFluidDiariserSession::updateCentroid(size_t label, const std::vector<float>& embedding,
                                                 float weight) {
  auto& centroid = s_.centroids[label];
  if (centroid.size() != embedding.size())
    return;
  float total = s_.centroidWeights[label] + weight;
  for (size_t k = 0; k < centroid.size(); ++k)
    centroid[k] += (embedding[k] - centroid[k]) * weight / total;
  s_.centroidWeights[label] = total;
}

} // namespace orv
