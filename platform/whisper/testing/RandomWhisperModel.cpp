/*
 * Writes model files in the ggml layout whisper.cpp loads, with seeded random numbers for weights.
 * RandomWhisperModel::write() puts out the header, mel filters, vocabulary and tensors in one
 * forward pass through Writer, which owns the stream and the random sequence the weights share.
 * The order of the tensor calls therefore decides the values: a random tensor added in the middle
 * changes those after it. tiny() and tinyEnglish() go through madeOnce(), which reuses a file
 * already on disk.
 */
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace orv::test {
namespace {

// One set of sizes serves both the encoder and the decoder.
struct Dimensions {
  int32_t state, heads, layers;
};

Dimensions dimensionsOf(RandomWhisperModel::Shape shape) {
  // The heads must divide the state evenly; both shapes give 64 values a head (384 / 6 and 512 /
  // 8).
  return shape == RandomWhisperModel::Shape::tiny ? Dimensions{384, 6, 4} : Dimensions{512, 8, 6};
}

constexpr int32_t audioContext = 1500, textContext = 448, mels = 80, fftBins = 201;
constexpr int32_t typeF32 = 0, typeF16 = 1;

// splitmix64: fast, and the same sequence everywhere.
class Random {
public:
  explicit Random(uint64_t seed) : state_(seed) {}
  // Uniform in [-1, 1).
  float next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly; divided by 2^52 they run from 0 up to 2, and
    // subtracting 1 centres them on zero.
    return float(double(z >> 11) / double(1ull << 52) - 1.0);
  }

private:
  uint64_t state_;
};

// Converts a float to the bits of a 16-bit float, rounding to nearest with ties away from zero.
// 1.0 has the stored exponent 127, which becomes 15, and gives 0x3C00.
uint16_t toHalf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint16_t sign = uint16_t((bits >> 16) & 0x8000);
  int32_t exponent = int32_t((bits >> 23) & 0xFF) - 127 + 15;
  uint32_t mantissa = bits & 0x7FFFFF;
  // Too large for a half: infinity with the sign kept. NaN takes this path too.
  if (exponent >= 31)
    return sign | 0x7C00;
  // Below 2^-14 a half has no implicit leading one, so that bit is made explicit and the mantissa
  // shifted into units of 2^-24. For 2^-15 the exponent is 0, the shift 14 and the result 0x200,
  // or 512 units. Under 2^-25 only the sign is left.
  if (exponent <= 0) {
    if (exponent < -10)
      return sign;
    mantissa |= 0x800000;
    uint32_t shift = uint32_t(14 - exponent);
    uint32_t half = mantissa >> shift;
    if ((mantissa >> (shift - 1)) & 1)
      ++half;
    return uint16_t(sign | half);
  }
  uint32_t half = (uint32_t(exponent) << 10) | (mantissa >> 13);
  // A value just under 2 has a full mantissa: 0x3FFF plus one is 0x4000, which is exactly 2.0.
  if (mantissa & 0x1000)
    ++half; // rounds into the exponent correctly when the mantissa is full
  return uint16_t(sign | half);
}

// Puts out values in the machine's own byte order. Single writes are not checked: a stream that
// has failed stays failed, and finish() reports it, so a writer must end with that call.
class Writer {
public:
  Writer(const std::filesystem::path& file, uint64_t seed)
      : out_(file, std::ios::binary), random_(seed) {
    if (!out_)
      throw std::runtime_error("cannot write " + file.string());
  }
  void i32(int32_t v) { out_.write(reinterpret_cast<const char*>(&v), sizeof v); }
  void bytes(const std::string& s) { out_.write(s.data(), std::streamsize(s.size())); }

  enum class Fill { random, ones, zeros };
  // One tensor: its header (dimensions innermost first), its name, then its values.
  void tensor(const std::string& name, std::vector<int32_t> dims, int32_t type, Fill fill,
              float scale = 0) {
    // The reader needs the count of dimensions and the name's length before it can read either, so
    // both come first.
    i32(int32_t(dims.size()));
    i32(int32_t(name.size()));
    i32(type);
    size_t count = 1;
    for (int32_t d : dims) {
      i32(d);
      count *= size_t(d);
    }
    bytes(name);
    // Draws from the random sequence for random fills alone, so adding a tensor of ones or zeros
    // leaves the other weights as they were.
    auto value = [&] {
      return fill == Fill::random ? random_.next() * scale : fill == Fill::ones ? 1.0f : 0.0f;
    };
    if (type == typeF16) {
      // The whole tensor is built in memory first. The largest, the token embedding of the
      // 512-wide multilingual shape, takes 512 x 51,865 x 2 bytes, about 53 MB.
      std::vector<uint16_t> data(count);
      for (auto& v : data)
        v = toHalf(value());
      out_.write(reinterpret_cast<const char*>(data.data()), std::streamsize(count * 2));
    } else {
      std::vector<float> data(count);
      for (auto& v : data)
        v = value();
      out_.write(reinterpret_cast<const char*>(data.data()), std::streamsize(count * 4));
    }
  }
  void finish() {
    out_.close();
    if (!out_)
      throw std::runtime_error("the model file could not be written");
  }

private:
  std::ofstream out_;
  Random random_;
};

// Every single byte, then " -" and " '", then filler words up to `count`.
std::vector<std::string> vocabulary(int32_t count) {
  std::vector<std::string> words;
  // With each byte a token of its own, any text can be split into known tokens.
  for (int b = 0; b < 256; ++b)
    words.emplace_back(1, char(b));
  words.emplace_back(" -");
  words.emplace_back(" '");
  for (int32_t i = 0; int32_t(words.size()) < count; ++i) {
    std::string word;
    // Base-26 digits, lowest first. For i = 0, n is 702 and gives "abb"; for i = 1 it gives "bbb".
    // Different numbers give different words, and even ones get a leading space.
    for (int32_t n = i + 26 * 27; n > 0; n /= 26) // three letters and more, never a byte
      word += char('a' + n % 26);
    words.push_back(i % 2 ? word : " " + word);
  }
  return words;
}

// Writes the tensors of one block; `cross` adds the decoder's attention over the encoder's output.
// Names and shapes must match what whisper.cpp expects, as it refuses a file with an unknown,
// missing or misshapen tensor.
void writeLayer(Writer& w, const std::string& prefix, int32_t state, bool cross) {
  using F = Writer::Fill;
  // Keeps a sum over `state` random products at about the same size whatever the width; 384 gives
  // about 0.051.
  float scale = 1.0f / std::sqrt(float(state));
  auto norm = [&](const std::string& name) {
    // Ones and zeros make the learned scale and offset of the normalisation do nothing.
    w.tensor(prefix + name + ".weight", {state}, typeF32, F::ones);
    w.tensor(prefix + name + ".bias", {state}, typeF32, F::zeros);
  };
  auto attention = [&](const std::string& name) {
    w.tensor(prefix + name + ".query.weight", {state, state}, typeF16, F::random, scale);
    w.tensor(prefix + name + ".query.bias", {state}, typeF32, F::zeros);
    // Whisper's key projection has no bias, so none is written.
    w.tensor(prefix + name + ".key.weight", {state, state}, typeF16, F::random, scale);
    w.tensor(prefix + name + ".value.weight", {state, state}, typeF16, F::random, scale);
    w.tensor(prefix + name + ".value.bias", {state}, typeF32, F::zeros);
    w.tensor(prefix + name + ".out.weight", {state, state}, typeF16, F::random, scale);
    w.tensor(prefix + name + ".out.bias", {state}, typeF32, F::zeros);
  };
  norm("mlp_ln");
  w.tensor(prefix + "mlp.0.weight", {state, 4 * state}, typeF16, F::random, scale);
  w.tensor(prefix + "mlp.0.bias", {4 * state}, typeF32, F::zeros);
  w.tensor(prefix + "mlp.2.weight", {4 * state, state}, typeF16, F::random, scale / 2);
  w.tensor(prefix + "mlp.2.bias", {state}, typeF32, F::zeros);
  norm("attn_ln");
  attention("attn");
  if (cross) {
    norm("cross_attn_ln");
    attention("cross_attn");
  }
}

// Shared by every test process of the build: the first writes the file under a lock (to a
// temporary name, then renamed), the others wait for it and use it.
std::filesystem::path madeOnce(const std::string& name, bool multilingual) {
  std::filesystem::path folder = ORV_TEST_MODEL_DIR;
  std::filesystem::create_directories(folder);
  std::filesystem::path path = folder / name;
  // The lock has a file of its own, because the model's path does not exist until the rename.
  // flock() waits until the holder closes its descriptor.
  int lock = ::open((folder / (name + ".lock")).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
    throw std::runtime_error("cannot lock " + folder.string());
  std::error_code error;
  // Existing means complete: the rename makes the file appear in one step, and a process that dies
  // while writing leaves just the partial file, which the next one overwrites.
  if (!std::filesystem::exists(path, error)) {
    auto temporary = folder / (name + ".partial");
    RandomWhisperModel::write(temporary, RandomWhisperModel::Shape::tiny, multilingual);
    std::filesystem::rename(temporary, path);
  }
  ::close(lock);
  return path;
}

} // namespace

void RandomWhisperModel::write(const std::filesystem::path& file, Shape shape, bool multilingual,
                               uint64_t seed) {
  using F = Writer::Fill;
  Dimensions d = dimensionsOf(shape);
  // The special tokens (end of text, start, languages, tasks, timestamps) follow the text
  // tokens; whisper.cpp names them itself when the file's vocabulary stops short of them.
  int32_t vocabularySize = multilingual ? 51865 : 51864;
  int32_t textTokens = multilingual ? 50257 : 50256;

  Writer w(file, seed);
  w.i32(0x67676d6c); // "ggml"
  // The header has no field names; the reader takes these numbers by position, encoder sizes
  // before decoder sizes.
  for (int32_t v : {vocabularySize, audioContext, d.state, d.heads, d.layers, textContext, d.state,
                    d.heads, d.layers, mels, /* 16-bit floats */ 1})
    w.i32(v);
  w.i32(mels);
  w.i32(fftBins);
  // A generator of its own, so the filters use up none of the weights' sequence.
  Random filters(seed ^ 0xF11735);
  for (int32_t i = 0; i < mels * fftBins; ++i) {
    // Shifts the range to between 0 and 0.01, as filter weights are not negative.
    float f = (filters.next() + 1.0f) * 0.005f;
    w.bytes(std::string(reinterpret_cast<const char*>(&f), sizeof f));
  }
  auto words = vocabulary(textTokens);
  w.i32(int32_t(words.size()));
  for (const auto& word : words) {
    w.i32(int32_t(word.size()));
    w.bytes(word);
  }

  float scale = 1.0f / std::sqrt(float(d.state));
  w.tensor("encoder.positional_embedding", {d.state, audioContext}, typeF32, F::random, 0.1f);
  w.tensor("encoder.conv1.weight", {3, mels, d.state}, typeF16, F::random, 0.1f);
  w.tensor("encoder.conv1.bias", {1, d.state}, typeF32, F::zeros);
  w.tensor("encoder.conv2.weight", {3, d.state, d.state}, typeF16, F::random, scale / 2);
  w.tensor("encoder.conv2.bias", {1, d.state}, typeF32, F::zeros);
  for (int32_t i = 0; i < d.layers; ++i)
    writeLayer(w, "encoder.blocks." + std::to_string(i) + ".", d.state, false);
  w.tensor("encoder.ln_post.weight", {d.state}, typeF32, F::ones);
  w.tensor("encoder.ln_post.bias", {d.state}, typeF32, F::zeros);

  w.tensor("decoder.positional_embedding", {d.state, textContext}, typeF32, F::random, 0.1f);
  // Spans the full vocabulary, special tokens included, because the decoder also uses this matrix
  // to score every token it may output.
  w.tensor("decoder.token_embedding.weight", {d.state, vocabularySize}, typeF16, F::random, 0.1f);
  for (int32_t i = 0; i < d.layers; ++i)
    writeLayer(w, "decoder.blocks." + std::to_string(i) + ".", d.state, true);
  w.tensor("decoder.ln.weight", {d.state}, typeF32, F::ones);
  w.tensor("decoder.ln.bias", {d.state}, typeF32, F::zeros);
  w.finish();
}

// The name carries the seed and a version of the layout, so a changed generator makes new files.
const std::filesystem::path& RandomWhisperModel::tiny() {
  // Made on the first call and kept for the life of the process. If madeOnce() throws, the next
  // call tries again.
  static const std::filesystem::path path = madeOnce("random-tiny-20-v1.bin", true);
  return path;
}

const std::filesystem::path& RandomWhisperModel::tinyEnglish() {
  static const std::filesystem::path path = madeOnce("random-tiny.en-20-v1.bin", false);
  return path;
}

// Has the signature of WhisperSpeechAnalyzer::Decoding, so it can be passed as one; the model and
// the hints are ignored.
WhisperDecodingOptions RandomWhisperModel::decoding(const WhisperRecognizer&,
                                                    const std::string& language,
                                                    const std::vector<std::string>&) {
  WhisperDecodingOptions o;
  o.language = language;
  // Random weights give text that can fail the quality checks, and the default settings would then
  // decode a window up to five more times.
  o.temperatureFallbackCount = 0;
  return o;
}

} // namespace orv::test
