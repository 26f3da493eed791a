#include "platform/speech/PocketSphinxRecognizer.h"

#include "base/Log.h"
#include "base/MemoryHandBack.h"
#include "base/SerialQueue.h"
#include "platform/speech/SpeechAudioFile.h"
#include "platform/speech/SpeechResampler.h"

#include "platform/speech/PocketSphinxFunctions.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace orv {
namespace fs = std::filesystem;

namespace {

// Every decoder runs on this one thread: decoding is CPU-bound and one take is live at a time.
// Never destroyed, so work still queued at exit finds it.
SerialQueue& decoderQueue() {
  static SerialQueue* queue = new SerialQueue("speech.decoder");
  return *queue;
}

// The decoder's own tokens ("<s>", "<sil>", "[NOISE]", "++UH++", a grammar's "(NULL)") are not
// words.
bool isFillerToken(const std::string& word) {
  return word.empty() || word[0] == '<' || word[0] == '[' || word.rfind("++", 0) == 0 ||
         word == "(NULL)";
}

// "read(2)": the second pronunciation of "read".
std::string withoutPronunciationSuffix(std::string word) {
  if (auto open = word.rfind('('); open != std::string::npos && open > 0 && word.back() == ')')
    word.erase(open);
  return word;
}

std::atomic<size_t> loadedCount{0}, inMemoryCount{0};

// A loaded decoder, touched on the decoder thread only.
struct Decoder {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* decoder = nullptr;
  int frameRate = 100;
  const void* utteranceOwner = nullptr; // the task whose utterance is open
  // The live cepstral mean the model starts from. The decoder moves it at the end of every
  // utterance towards what that one heard, a cut one (a cancelled live preview) too: a decoder
  // handed from task to task would decode the same take differently after each other take.
  std::vector<mfcc_t> startMean;

  Decoder() { ++inMemoryCount; }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    --inMemoryCount;
    if (decoder)
      pocketSphinx().ps_free(decoder);
    if (config)
      pocketSphinx().cmd_ln_free_r(config);
  }

  // Nothing when the model or the grammar cannot be loaded.
  static std::shared_ptr<Decoder> load(const fs::path& model, const std::string& grammar,
                                       bool carryMean) {
    if (!pocketSphinxReady())
      return nullptr; // the module's failure is in the log
    auto made = std::make_shared<Decoder>();
    std::string name = model.filename().string();
    std::string hmm = (model / name).string(), lm = (model / (name + ".lm.bin")).string(),
                dict = (model / ("cmudict-" + name + ".dict")).string();
    made->config =
        pocketSphinx().cmd_ln_init(nullptr, pocketSphinx().ps_args(), TRUE, "-hmm", hmm.c_str(),
                                   "-lm", lm.c_str(), "-dict", dict.c_str(), "-samprate", "16000",
                                   "-remove_silence", "no", "-logfn", "/dev/null", nullptr);
    if (!made->config || !(made->decoder = pocketSphinx().ps_init(made->config)))
      return nullptr;
    made->frameRate = int(pocketSphinx().cmd_ln_int_r(made->config, "-frate"));
    if (cmn_t* mean = made->mean(); mean && !carryMean) {
      made->startMean.resize(size_t(mean->veclen));
      pocketSphinx().cmn_live_get(mean, made->startMean.data());
    }
    ++loadedCount;
    if (!grammar.empty() &&
        (pocketSphinx().ps_set_jsgf_string(made->decoder, "grammar", grammar.c_str()) != 0 ||
         pocketSphinx().ps_set_search(made->decoder, "grammar") != 0)) {
      Log::line("Speech", "the grammar could not be loaded");
      return nullptr;
    }
    return made;
  }

  // Opens an utterance for `owner`, ending one that another task left open. Each task is a
  // stream of its own: word times count from its start, and no noise level carries over.
  void startUtterance(const void* owner) {
    if (utteranceOwner)
      endUtterance();
    if (cmn_t* mean = this->mean(); mean && !startMean.empty())
      pocketSphinx().cmn_live_set(mean, startMean.data());
    pocketSphinx().ps_start_stream(decoder);
    pocketSphinx().ps_start_utt(decoder);
    utteranceOwner = owner;
  }

  void endUtterance() {
    pocketSphinx().ps_end_utt(decoder);
    utteranceOwner = nullptr;
  }

  cmn_t* mean() const {
    feat_t* features = decoder ? pocketSphinx().ps_get_feat(decoder) : nullptr;
    return features ? features->cmn_struct : nullptr;
  }

  void process(const std::vector<int16_t>& samples) {
    if (!samples.empty())
      pocketSphinx().ps_process_raw(decoder, samples.data(), samples.size(), FALSE, FALSE);
  }

  std::string hypothesis() {
    const char* hyp = pocketSphinx().ps_get_hyp(decoder, nullptr);
    return hyp ? hyp : "";
  }

  SpeechRecognitionResult finish() {
    endUtterance();
    SpeechRecognitionResult result;
    result.isFinal = true;
    for (ps_seg_t* seg = pocketSphinx().ps_seg_iter(decoder); seg;
         seg = pocketSphinx().ps_seg_next(seg)) {
      std::string word = pocketSphinx().ps_seg_word(seg);
      if (isFillerToken(word))
        continue;
      int startFrame = 0, endFrame = 0;
      pocketSphinx().ps_seg_frames(seg, &startFrame, &endFrame);
      std::string text = (result.words.empty() ? "" : " ") + withoutPronunciationSuffix(word);
      result.words.push_back(
          {double(startFrame) / frameRate, double(endFrame + 1) / frameRate, text});
      result.formattedString += text;
    }
    return result;
  }
};

// Loaded decoders between tasks, by model and grammar, on the decoder thread only. Loading one
// takes about a second and some 50 MB, and a take runs two tasks at once (its live preview and
// its captured audio), a new recogniser each time: so a task takes an idle decoder where there
// is one, one idle decoder of a kind is kept for the next task (for at most `idleLife`), and any
// other is freed as its task ends, its memory handed back to the system.
class DecoderPool {
public:
  static constexpr Duration idleLife = std::chrono::seconds(10);

  std::shared_ptr<Decoder> take(const std::string& kind) {
    auto it = idle_.find(kind);
    if (it == idle_.end())
      return nullptr;
    auto decoder = std::move(it->second.decoder);
    idle_.erase(it);
    return decoder;
  }

  void give(const std::string& kind, std::shared_ptr<Decoder> decoder) {
    if (idle_.count(kind)) {
      decoder.reset();
      MemoryHandBack::soon();
      return;
    }
    const uint64_t generation = ++generation_;
    idle_[kind] = {std::move(decoder), generation};
    decoderQueue().postAfter(idleLife, [this, kind, generation] {
      auto it = idle_.find(kind);
      if (it == idle_.end() || it->second.generation != generation)
        return;
      idle_.erase(it);
      MemoryHandBack::soon();
    });
  }

  static DecoderPool& shared() {
    static auto* pool = new DecoderPool; // as long as the decoder thread
    return *pool;
  }

private:
  struct Idle {
    std::shared_ptr<Decoder> decoder;
    uint64_t generation = 0;
  };
  std::map<std::string, Idle> idle_;
  uint64_t generation_ = 0;
};

// A task's decoder, from the decoder thread's first step for it until its final result, its
// cancel or its end, whichever comes first; then it goes back to the pool.
class DecoderLease {
public:
  explicit DecoderLease(std::string kind) : kind_(std::move(kind)) {}
  ~DecoderLease() { giveBack(); }
  DecoderLease(const DecoderLease&) = delete;
  DecoderLease& operator=(const DecoderLease&) = delete;

  // On the decoder thread. A lease already given back gives the decoder back at once.
  void hold(std::shared_ptr<Decoder> decoder) {
    std::lock_guard lock(mutex_);
    if (given_)
      return DecoderPool::shared().give(kind_, std::move(decoder));
    decoder_ = std::move(decoder);
  }
  // On the decoder thread: the decoder, or nothing once given back.
  std::shared_ptr<Decoder> decoder() {
    std::lock_guard lock(mutex_);
    return decoder_;
  }
  // From any thread.
  void giveBack() {
    std::lock_guard lock(mutex_);
    given_ = true;
    if (!decoder_)
      return;
    decoderQueue().post([kind = kind_, decoder = std::move(decoder_)] {
      DecoderPool::shared().give(kind, decoder);
    });
    decoder_.reset();
  }

private:
  std::mutex mutex_;
  const std::string kind_;
  std::shared_ptr<Decoder> decoder_;
  bool given_ = false;
};

class DecodingTask final : public SpeechRecognitionTask {
public:
  explicit DecodingTask(std::string kind)
      : lease(std::make_shared<DecoderLease>(std::move(kind))) {}
  void cancel() override {
    cancelled = true;
    lease->giveBack();
  }
  std::atomic<bool> cancelled{false};
  const std::shared_ptr<DecoderLease> lease;
};

} // namespace

struct PocketSphinxRecognizer::Engine {
  PocketSphinxParameters parameters;
  fs::path model; // empty: no model for the locale
  enum class LoadState { untried, loaded, failed };
  std::atomic<LoadState> loadState{LoadState::untried};

  // Which decoders can stand in for each other.
  std::string kind() const {
    return model.string() + '\n' + parameters.grammar + '\n' +
           (parameters.carryMeanAcrossTasks ? "carried" : "fresh");
  }

  // On the decoder thread: an idle decoder of the kind, else a new one; nothing once a load
  // has failed. A stream holds its decoder until its audio ends, so takes one after another
  // could hold one each: a stream loads none while `maxStreamDecoders` are in memory (its task
  // then fails as busy, and the take's file is read instead, by a task that holds a decoder
  // only while it runs).
  std::shared_ptr<Decoder> acquire(bool stream, bool* busy = nullptr) {
    if (model.empty() || loadState == LoadState::failed)
      return nullptr;
    if (auto idle = DecoderPool::shared().take(kind()))
      return idle;
    if (stream && inMemoryCount >= PocketSphinxRecognizer::maxStreamDecoders) {
      if (busy)
        *busy = true;
      return nullptr;
    }
    auto made = Decoder::load(model, parameters.grammar, parameters.carryMeanAcrossTasks);
    loadState = made ? LoadState::loaded : LoadState::failed;
    return made;
  }
};

PocketSphinxRecognizer::PocketSphinxRecognizer(SpeechLocale locale,
                                               PocketSphinxParameters parameters)
    : locale_(std::move(locale)), engine_(std::make_shared<Engine>()) {
  engine_->model = modelFolder(parameters.modelRoot, locale_);
  engine_->parameters = std::move(parameters);
}

PocketSphinxRecognizer::~PocketSphinxRecognizer() = default;

fs::path PocketSphinxRecognizer::modelFolder(const fs::path& root, const SpeechLocale& locale) {
  std::string id = locale.identifier;
  if (id == "C" || id == "POSIX")
    id = "en_US";
  std::string name;
  for (char c : id)
    name += c == '_' ? '-' : char(std::tolower((unsigned char)c));
  fs::path folder = root / name;
  std::error_code ec;
  if (name.empty() || !fs::is_directory(folder / name, ec) ||
      !fs::exists(folder / ("cmudict-" + name + ".dict"), ec))
    return {};
  return folder;
}

size_t PocketSphinxRecognizer::decodersLoaded() {
  return loadedCount;
}

size_t PocketSphinxRecognizer::decodersInMemory() {
  return inMemoryCount;
}

bool PocketSphinxRecognizer::supportsOnDeviceRecognition() const {
  return !engine_->model.empty();
}

// Loading a decoder takes over a second, so it is done on the decoder thread by the first task,
// never by this question: until a load has failed, an installed model counts as available.
bool PocketSphinxRecognizer::isAvailable() const {
  return engine_->model.empty() || engine_->loadState != Engine::LoadState::failed;
}

namespace {

// The failure a task reports before decoding anything, if any.
std::optional<SpeechRecognitionError> startFailure(bool hasModel, bool loaded,
                                                   const SpeechLocale& locale) {
  if (!hasModel)
    return SpeechRecognitionError{SpeechRecognitionError::Code::modelNotInstalled,
                                  "no speech model is installed for " + locale.identifier};
  // Where the recogniser's module cannot be opened, its text says why.
  if (std::string why; !loaded && !pocketSphinxReady(&why))
    return SpeechRecognitionError{SpeechRecognitionError::Code::recognizerUnavailable, why};
  if (!loaded)
    return SpeechRecognitionError{SpeechRecognitionError::Code::recognizerUnavailable,
                                  "the speech decoder could not be created"};
  return std::nullopt;
}

} // namespace

std::shared_ptr<SpeechRecognitionTask>
PocketSphinxRecognizer::startTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                  ResultHandler handler) {
  auto task = std::make_shared<DecodingTask>(engine_->kind());
  auto engine = engine_;
  SpeechLocale locale = locale_;
  decoderQueue().post([engine, task, request, handler, locale] {
    if (task->cancelled)
      return;
    bool busy = false;
    auto decoder = engine->acquire(true, &busy);
    if (busy) {
      if (!task->cancelled)
        handler(std::nullopt,
                SpeechRecognitionError{SpeechRecognitionError::Code::recognizerUnavailable,
                                       "every speech decoder is busy with earlier takes"});
      return;
    }
    if (auto failure = startFailure(!engine->model.empty(), decoder != nullptr, locale)) {
      if (!task->cancelled)
        handler(std::nullopt, failure);
      return;
    }
    decoder->startUtterance(task.get());
    task->lease->hold(std::move(decoder));
    // State of this stream, touched only on the decoder thread.
    struct Stream {
      std::unique_ptr<SpeechResampler> resampler;
      std::string lastPartial;
      std::vector<int16_t> pcm;
    };
    auto stream = std::make_shared<Stream>();
    bool partials = request->options().shouldReportPartialResults;
    request->attach(
        [task, handler, stream, partials](SpeechAudioBufferRequest::Chunk chunk, bool ended) {
          decoderQueue().post([=, chunk = std::move(chunk)] {
            const auto decoder = task->lease->decoder();
            if (task->cancelled || !decoder || decoder->utteranceOwner != task.get())
              return;
            stream->pcm.clear();
            if (!chunk.samples.empty()) {
              int rate = int(chunk.sampleRate + 0.5);
              if (!stream->resampler || stream->resampler->inputRate() != rate)
                stream->resampler = std::make_unique<SpeechResampler>(rate);
              stream->resampler->convert(chunk.samples.data(), chunk.samples.size(), stream->pcm);
            } else if (ended && stream->resampler) {
              stream->resampler->flush(stream->pcm);
            }
            decoder->process(stream->pcm);
            if (ended) {
              auto result = decoder->finish();
              task->lease->giveBack();
              handler(std::move(result), std::nullopt);
              return;
            }
            if (!partials)
              return; // the search of a partial costs as much as the chunk's decoding
            std::string hyp = decoder->hypothesis();
            if (!hyp.empty() && hyp != stream->lastPartial) {
              stream->lastPartial = hyp;
              handler(SpeechRecognitionResult{hyp, {}, false}, std::nullopt);
            }
          });
        });
  });
  // A cancelled task leaves its utterance open; the next task of the decoder closes it.
  return task;
}

std::shared_ptr<SpeechRecognitionTask>
PocketSphinxRecognizer::startFileTask(const fs::path& file, const SpeechRecognitionOptions& options,
                                      ResultHandler handler) {
  auto task = std::make_shared<DecodingTask>(engine_->kind());
  auto engine = engine_;
  SpeechLocale locale = locale_;
  decoderQueue().post([engine, task, file, handler, locale] {
    if (task->cancelled)
      return;
    auto decoder = engine->acquire(false);
    if (auto failure = startFailure(!engine->model.empty(), decoder != nullptr, locale)) {
      if (!task->cancelled)
        handler(std::nullopt, failure);
      return;
    }
    // Back to the pool however this ends.
    task->lease->hold(decoder);
    std::string error;
    auto pcm = SpeechAudioFile::read16kMono(file, &error);
    if (task->cancelled)
      return;
    if (!pcm) {
      task->lease->giveBack();
      handler(std::nullopt,
              SpeechRecognitionError{SpeechRecognitionError::Code::unreadableAudio, error});
      return;
    }
    decoder->startUtterance(task.get());
    // Fed in slices so that a cancel stops a long file soon.
    constexpr size_t slice = 16000;
    for (size_t at = 0; at < pcm->size(); at += slice) {
      if (task->cancelled) {
        decoder->endUtterance();
        return;
      }
      size_t n = std::min(slice, pcm->size() - at);
      pocketSphinx().ps_process_raw(decoder->decoder, pcm->data() + at, n, FALSE, FALSE);
    }
    auto result = decoder->finish();
    task->lease->giveBack();
    handler(std::move(result), std::nullopt);
  });
  return task;
}

} // namespace orv
