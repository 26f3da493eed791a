/*
 * Finds who speaks when in 16 kHz audio, using signal processing alone and no trained network.
 * Samples are cut into overlapping frames; each gets a loudness level, which decides whether it is
 * speech, and a set of mel cepstra. Speech frames are pooled into an embedding of means and
 * deviations, optionally multiplied by a projection read at construction. Diarisation embeds each
 * utterance and merges the most similar ones into speakers, while a single recording is pooled
 * whole. Levels, speech flags and cepstra share one frame index, so frame f always starts at
 * sample f times the hop.
 */
#include "platform/diarisation/FeatureSpeakerModels.h"

#include "platform/audio/LibavFunctions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace orv {
namespace {

// Samples per second. Nothing here resamples, so input at another rate would shift both the filter
// frequencies and the segment times.
constexpr double rate = 16000;

// The mel scale, nearly linear below 700 Hz and logarithmic above: 700 Hz is about 781 mel. hzOf
// is its exact inverse.
double melOf(double hz) {
  return 2595.0 * std::log10(1.0 + hz / 700.0);
}
double hzOf(double mel) {
  return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
}

// Frame energies in dB, one per hop.
std::vector<double> frameLevels(const std::vector<float>& samples, size_t length, size_t hop) {
  std::vector<double> levels;
  // Only whole frames count. With a length of 400 and a hop of 160, 1,000 samples give four
  // frames, starting at 0, 160, 320 and 480; the tail is dropped, and input shorter than a frame
  // gives none.
  for (size_t at = 0; at + length <= samples.size(); at += hop) {
    double sum = 0;
    for (size_t i = 0; i < length; ++i)
      sum += double(samples[at + i]) * double(samples[at + i]);
    // The small addend keeps the logarithm finite: pure digital silence comes out as -120 dB.
    levels.push_back(10.0 * std::log10(sum / double(length) + 1e-12));
  }
  return levels;
}

std::vector<bool> activity(const std::vector<double>& levels,
                           const FeatureSpeakerModels::Parameters& p) {
  std::vector<bool> speech(levels.size(), false);
  if (levels.empty())
    return speech;
  // nth_element reorders its input, and the levels must stay in frame order for the loop below.
  std::vector<double> sorted = levels;
  // The percentile is a fraction from 0 to 1: 0.1 of 101 frames picks the eleventh quietest.
  size_t k = size_t(p.floorPercentile * double(sorted.size() - 1));
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k), sorted.end());
  // The floor adapts to the recording's own quiet, but never above plain silence's level.
  double floor = std::min(sorted[k], -50.0);
  // A frame must pass both tests. With a floor of -50 and a margin of 10 it must exceed -40 dB,
  // and also the absolute minimum, however quiet the recording is.
  for (size_t i = 0; i < levels.size(); ++i)
    speech[i] = levels[i] > floor + p.speechAboveFloorDb && levels[i] > p.quietestSpeechDb;
  return speech;
}

double cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0, na = 0, nb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  // A zero vector has no direction. It counts as unrelated instead of dividing by zero.
  return na > 0 && nb > 0 ? dot / std::sqrt(na * nb) : 0;
}

struct TxFree {
  void operator()(AVTXContext* c) const { libav().av_tx_uninit(&c); }
};

} // namespace

FeatureSpeakerModels::FeatureSpeakerModels(Parameters parameters)
    : parameters_(std::move(parameters)) {
  if (!parameters_.projection)
    return;
  std::ifstream in(*parameters_.projection);
  if (!in)
    throw std::runtime_error("cannot read the speaker projection");
  // One matrix row per line, numbers parted by white space. Blank lines are skipped, and reading a
  // line stops at the first text that is not a number.
  for (std::string line; std::getline(in, line);) {
    std::istringstream row(line);
    std::vector<float> values;
    for (float v; row >> v;)
      values.push_back(v);
    if (!values.empty())
      projection_.push_back(std::move(values));
  }
  // embed yields a mean and a deviation per cepstrum, so 13 cepstra need rows of 26. Checking here
  // lets embed multiply without a check of its own.
  size_t width = 2 * parameters_.cepstra;
  if (projection_.empty() || std::any_of(projection_.begin(), projection_.end(),
                                         [&](const auto& r) { return r.size() != width; }))
    throw std::runtime_error("the speaker projection does not fit the embedding");
}

FeatureSpeakerModels::Features
FeatureSpeakerModels::analyse(const std::vector<float>& samples) const {
  const auto& p = parameters_;
  Features features;
  auto levels = frameLevels(samples, p.frameLength, p.hop);
  features.speech = activity(levels, p);
  AVTXContext* raw = nullptr;
  av_tx_fn transform = nullptr;
  float scale = 1.0f;
  if (libav().av_tx_init(&raw, &transform, AV_TX_FLOAT_RDFT, 0, int(p.fftSize), &scale,
                         AV_TX_UNALIGNED) < 0)
    throw std::runtime_error("no FFT");
  // Owned from here on, so the transform is released on every way out.
  std::unique_ptr<AVTXContext, TxFree> tx(raw);
  // Triangular mel filters between 80 Hz and 7,600 Hz.
  size_t bins = p.fftSize / 2 + 1;
  // Neighbouring triangles share edges: filter m rises from edge m to m+1 and falls to m+2, so the
  // bands need two more edges than there are filters. The edges are evenly spaced in mel, which
  // makes the filters wider towards high frequencies.
  std::vector<double> edges(p.melBands + 2);
  for (size_t i = 0; i < edges.size(); ++i)
    edges[i] = hzOf(melOf(80) + (melOf(7600) - melOf(80)) * double(i) / double(p.melBands + 1));
  // Each filter's bins and weights, worked out once.
  std::vector<std::vector<std::pair<size_t, double>>> filters(p.melBands);
  for (size_t m = 0; m < p.melBands; ++m)
    for (size_t b = 0; b < bins; ++b) {
      // The bin's centre frequency: with an FFT of 512, bin 10 lies at 312.5 Hz.
      double hz = double(b) * rate / double(p.fftSize);
      double w = 0;
      if (hz > edges[m] && hz < edges[m + 1])
        w = (hz - edges[m]) / (edges[m + 1] - edges[m]);
      else if (hz >= edges[m + 1] && hz < edges[m + 2])
        w = (edges[m + 2] - hz) / (edges[m + 2] - edges[m + 1]);
      if (w > 0)
        filters[m].emplace_back(b, w);
    }
  std::vector<float> frame(p.fftSize, 0.0f);
  std::vector<AVComplexFloat> spectrum(bins + 16); // room for the transform's own padding
  // A Hamming window: it fades each frame to 0.08 at its ends, which limits leakage between
  // frequency bins.
  std::vector<double> window(p.frameLength);
  for (size_t i = 0; i < p.frameLength; ++i)
    window[i] = 0.54 - 0.46 * std::cos(2 * M_PI * double(i) / double(p.frameLength - 1));
  std::vector<double> mel(p.melBands);
  for (size_t f = 0; f < levels.size(); ++f) {
    size_t at = f * p.hop;
    // Clears the part beyond frameLength, so each frame is padded with zeros up to the FFT size.
    // frameLength must not exceed fftSize.
    std::fill(frame.begin(), frame.end(), 0.0f);
    for (size_t i = 0; i < p.frameLength; ++i)
      frame[i] = float(double(samples[at + i]) * window[i]);
    transform(tx.get(), spectrum.data(), frame.data(), sizeof(float));
    for (size_t m = 0; m < p.melBands; ++m) {
      double sum = 0;
      for (const auto& [b, w] : filters[m])
        sum +=
            w * (double(spectrum[b].re) * spectrum[b].re + double(spectrum[b].im) * spectrum[b].im);
      mel[m] = std::log(sum + 1e-10);
    }
    std::vector<float> c(p.cepstra);
    // A cosine transform of the log energies. It starts at 1 because coefficient 0 is just their
    // sum, the overall loudness, which says little about the voice; c[0] therefore holds
    // coefficient 1.
    for (size_t k = 1; k <= p.cepstra; ++k) {
      double sum = 0;
      for (size_t m = 0; m < p.melBands; ++m)
        sum += mel[m] * std::cos(M_PI * double(k) * (double(m) + 0.5) / double(p.melBands));
      c[k - 1] = float(sum);
    }
    features.cepstra.push_back(std::move(c));
  }
  return features;
}

std::vector<float> FeatureSpeakerModels::embed(const std::vector<std::vector<float>>& frames,
                                               const std::vector<float>& mean) const {
  size_t n = parameters_.cepstra;
  std::vector<double> sum(n, 0), squares(n, 0);
  for (const auto& f : frames)
    for (size_t k = 0; k < n; ++k) {
      double v = double(f[k]) - double(mean[k]);
      sum[k] += v;
      squares[k] += v * v;
    }
  // At least 1, so an empty list of frames gives zeros and no division by zero.
  double count = double(std::max<size_t>(frames.size(), 1));
  std::vector<float> out(2 * n);
  for (size_t k = 0; k < n; ++k) {
    double m = sum[k] / count;
    out[k] = float(m);
    // Variance as the mean square less the squared mean: the values 1 and 3 give 5 - 4 = 1.
    // Rounding can push it just below zero, where the root would be NaN, hence the limit.
    out[n + k] = float(std::sqrt(std::max(squares[k] / count - m * m, 0.0)));
  }
  if (projection_.empty())
    return out;
  std::vector<float> projected(projection_.size());
  for (size_t r = 0; r < projection_.size(); ++r)
    projected[r] = float(std::inner_product(out.begin(), out.end(), projection_[r].begin(), 0.0));
  return projected;
}

std::vector<FeatureSpeakerModels::SampleRange>
FeatureSpeakerModels::speechRanges(const std::vector<float>& samples, const Parameters& p) {
  auto speech = activity(frameLevels(samples, p.frameLength, p.hop), p);
  std::vector<SampleRange> ranges;
  for (size_t f = 0; f < speech.size(); ++f) {
    if (!speech[f])
      continue;
    auto from = int64_t(f * p.hop), to = int64_t(f * p.hop + p.frameLength);
    // Ranges are half-open, in samples. With a length of 400 and a hop of 160, speech in frames 0
    // and 1 gives 0 to 560. Frame 3 starts at 480 and would still join it if frame 2 were silent,
    // while frame 4 at 640 would open a new range.
    if (!ranges.empty() && ranges.back().second >= from)
      ranges.back().second = to;
    else
      ranges.emplace_back(from, to);
  }
  return ranges;
}

std::vector<SpeakerDiarisationSegment>
FeatureSpeakerModels::diarise(const std::vector<float>& samples) {
  const auto& p = parameters_;
  auto features = analyse(samples);
  // The run's mean over its speech frames: the cepstral mean that is taken out.
  std::vector<float> mean(p.cepstra, 0.0f);
  size_t speechFrames = 0;
  for (size_t f = 0; f < features.cepstra.size(); ++f)
    if (features.speech[f]) {
      ++speechFrames;
      for (size_t k = 0; k < p.cepstra; ++k)
        mean[k] += features.cepstra[f][k];
    }
  // Without speech there are no speakers, and the division below would be by zero.
  if (speechFrames == 0)
    return {};
  for (auto& m : mean)
    m /= float(speechFrames);
  // Utterances: runs of speech frames, cut at the longest length.
  struct Utterance {
    size_t from, to;
    std::vector<double> embedding;
  };
  std::vector<Utterance> utterances;
  for (size_t f = 0; f < features.speech.size();) {
    if (!features.speech[f]) {
      ++f;
      continue;
    }
    size_t end = f;
    // A run of 700 speech frames with a longest length of 300 becomes 300, 300 and 100. That
    // length must be at least 1, or f would never advance.
    while (end < features.speech.size() && features.speech[end] && end - f < p.longestUtterance)
      ++end;
    // A shorter piece, even the rest of a cut run, is left out and appears in no segment.
    if (end - f >= p.shortestUtterance) {
      std::vector<std::vector<float>> frames(features.cepstra.begin() + std::ptrdiff_t(f),
                                             features.cepstra.begin() + std::ptrdiff_t(end));
      auto e = embed(frames, mean);
      utterances.push_back({f, end, std::vector<double>(e.begin(), e.end())});
    }
    f = end;
  }
  // Agglomerative clustering on the clusters' mean embeddings.
  std::vector<std::vector<size_t>> clusters;
  std::vector<std::vector<double>> centres;
  for (size_t i = 0; i < utterances.size(); ++i) {
    clusters.push_back({i});
    centres.push_back(utterances[i].embedding);
  }
  // Each pass merges the single most similar pair, until no pair reaches mergeSimilarity. Centres
  // change with each merge, so all pairs are compared again.
  for (;;) {
    double best = p.mergeSimilarity;
    size_t a = 0, b = 0;
    bool found = false;
    for (size_t i = 0; i < clusters.size(); ++i)
      for (size_t j = i + 1; j < clusters.size(); ++j) {
        double s = cosine(centres[i], centres[j]);
        if (s >= best) {
          best = s;
          a = i;
          b = j;
          found = true;
        }
      }
    if (!found)
      break;
    // Weighted by the number of utterances, so the centre stays the plain mean of its members:
    // three merged with one gives (3a + b) / 4.
    double wa = double(clusters[a].size()), wb = double(clusters[b].size());
    for (size_t k = 0; k < centres[a].size(); ++k)
      centres[a][k] = (centres[a][k] * wa + centres[b][k] * wb) / (wa + wb);
    clusters[a].insert(clusters[a].end(), clusters[b].begin(), clusters[b].end());
    // b is always greater than a, so erasing it leaves a in place. Clusters and centres must
    // shrink together, as they share an index.
    clusters.erase(clusters.begin() + std::ptrdiff_t(b));
    centres.erase(centres.begin() + std::ptrdiff_t(b));
  }
  std::vector<SpeakerDiarisationSegment> segments;
  for (size_t c = 0; c < clusters.size(); ++c)
    for (size_t u : clusters[c]) {
      const auto& utt = utterances[u];
      // Labels follow first appearance: a merge keeps the lower index, so S1 holds the earliest
      // utterance. All segments of a speaker carry the same cluster centre. The end includes the
      // last frame's full length: frames 10 up to 20, with a hop of 160 and a length of 400, run
      // from 0.1 s to 0.215 s.
      segments.push_back({"S" + std::to_string(c + 1),
                          std::vector<float>(centres[c].begin(), centres[c].end()),
                          float(double(utt.from * p.hop) / rate),
                          float(double((utt.to - 1) * p.hop + p.frameLength) / rate)});
    }
  // The segments were gathered speaker by speaker; callers get them in order of time.
  std::sort(segments.begin(), segments.end(),
            [](const auto& x, const auto& y) { return x.start < y.start; });
  return segments;
}

// Pools all speech frames of the recording into one embedding, taking it as a single speaker.
// Unlike diarise, which returns an empty list, it throws when there is no speech.
std::vector<float> FeatureSpeakerModels::embedding(const std::vector<float>& samples) {
  auto features = analyse(samples);
  std::vector<std::vector<float>> frames;
  for (size_t f = 0; f < features.cepstra.size(); ++f)
    if (features.speech[f])
      frames.push_back(features.cepstra[f]);
  if (frames.empty())
    throw std::runtime_error("no speech");
  // Against a zero mean: one recording has no run to take a mean from.
  return embed(frames, std::vector<float>(parameters_.cepstra, 0.0f));
}

} // namespace orv
