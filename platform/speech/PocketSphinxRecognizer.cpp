#include "platform/speech/PocketSphinxRecognizer.h"

#include "base/Log.h"
#include "base/SerialQueue.h"
#include "platform/speech/SpeechAudioFile.h"
#include "platform/speech/SpeechResampler.h"

#include <pocketsphinx.h>

#include <atomic>
#include <mutex>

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

class DecodingTask final : public SpeechRecognitionTask {
public:
  void cancel() override { cancelled = true; }
  std::atomic<bool> cancelled{false};
};

} // namespace

struct PocketSphinxRecognizer::Engine {
  PocketSphinxParameters parameters;
  fs::path model; // empty: no model for the locale
  std::once_flag loadOnce;
  enum class LoadState { untried, loaded, failed };
  std::atomic<LoadState> loadState{LoadState::untried};
  cmd_ln_t* config = nullptr;
  ps_decoder_t* decoder = nullptr;
  int frameRate = 100;
  const void* utteranceOwner = nullptr; // the task whose utterance is open (decoder thread)

  ~Engine() {
    if (decoder)
      ps_free(decoder);
    if (config)
      cmd_ln_free_r(config);
  }

  bool load() {
    std::call_once(loadOnce, [this] {
      create();
      loadState = decoder ? LoadState::loaded : LoadState::failed;
    });
    return decoder != nullptr;
  }

  void create() {
    if (model.empty())
      return;
    std::string name = model.filename().string();
    std::string hmm = (model / name).string(), lm = (model / (name + ".lm.bin")).string(),
                dict = (model / ("cmudict-" + name + ".dict")).string();
    config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                         dict.c_str(), "-samprate", "16000", "-remove_silence", "no", "-logfn",
                         "/dev/null", nullptr);
    if (!config)
      return;
    decoder = ps_init(config);
    if (!decoder)
      return;
    frameRate = cmd_ln_int32_r(config, "-frate");
    if (!parameters.grammar.empty() &&
        (ps_set_jsgf_string(decoder, "grammar", parameters.grammar.c_str()) != 0 ||
         ps_set_search(decoder, "grammar") != 0)) {
      Log::line("Speech", "the grammar could not be loaded");
      ps_free(decoder);
      decoder = nullptr;
    }
  }

  // Opens an utterance for `owner`, ending one that another task left open. Each task is a
  // stream of its own: word times count from its start, and no noise level carries over.
  void startUtterance(const void* owner) {
    if (utteranceOwner)
      endUtterance();
    ps_start_stream(decoder);
    ps_start_utt(decoder);
    utteranceOwner = owner;
  }

  void endUtterance() {
    ps_end_utt(decoder);
    utteranceOwner = nullptr;
  }

  void process(const std::vector<int16_t>& samples) {
    if (!samples.empty())
      ps_process_raw(decoder, samples.data(), samples.size(), FALSE, FALSE);
  }

  std::string hypothesis() {
    const char* hyp = ps_get_hyp(decoder, nullptr);
    return hyp ? hyp : "";
  }

  SpeechRecognitionResult finish() {
    endUtterance();
    SpeechRecognitionResult result;
    result.isFinal = true;
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
      std::string word = ps_seg_word(seg);
      if (isFillerToken(word))
        continue;
      int startFrame = 0, endFrame = 0;
      ps_seg_frames(seg, &startFrame, &endFrame);
      std::string text = (result.words.empty() ? "" : " ") + withoutPronunciationSuffix(word);
      result.words.push_back(
          {double(startFrame) / frameRate, double(endFrame + 1) / frameRate, text});
      result.formattedString += text;
    }
    return result;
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
  if (!loaded)
    return SpeechRecognitionError{SpeechRecognitionError::Code::recognizerUnavailable,
                                  "the speech decoder could not be created"};
  return std::nullopt;
}

} // namespace

std::shared_ptr<SpeechRecognitionTask>
PocketSphinxRecognizer::startTask(std::shared_ptr<SpeechAudioBufferRequest> request,
                                  ResultHandler handler) {
  auto task = std::make_shared<DecodingTask>();
  auto engine = engine_;
  SpeechLocale locale = locale_;
  decoderQueue().post([engine, task, request, handler, locale] {
    bool loaded = engine->load();
    if (auto failure = startFailure(!engine->model.empty(), loaded, locale)) {
      if (!task->cancelled)
        handler(std::nullopt, failure);
      return;
    }
    if (task->cancelled)
      return;
    engine->startUtterance(task.get());
    // State of this stream, touched only on the decoder thread.
    struct Stream {
      std::unique_ptr<SpeechResampler> resampler;
      std::string lastPartial;
      std::vector<int16_t> pcm;
    };
    auto stream = std::make_shared<Stream>();
    bool partials = request->options().shouldReportPartialResults;
    request->attach([engine, task, handler, stream, partials](SpeechAudioBufferRequest::Chunk chunk,
                                                              bool ended) {
      decoderQueue().post([=, chunk = std::move(chunk)] {
        if (task->cancelled || engine->utteranceOwner != task.get())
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
        engine->process(stream->pcm);
        if (ended) {
          handler(engine->finish(), std::nullopt);
          return;
        }
        if (!partials)
          return; // the search of a partial costs as much as the chunk's decoding
        std::string hyp = engine->hypothesis();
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
  auto task = std::make_shared<DecodingTask>();
  auto engine = engine_;
  SpeechLocale locale = locale_;
  decoderQueue().post([engine, task, file, handler, locale] {
    bool loaded = engine->load();
    if (auto failure = startFailure(!engine->model.empty(), loaded, locale)) {
      if (!task->cancelled)
        handler(std::nullopt, failure);
      return;
    }
    std::string error;
    auto pcm = SpeechAudioFile::read16kMono(file, &error);
    if (task->cancelled)
      return;
    if (!pcm) {
      handler(std::nullopt,
              SpeechRecognitionError{SpeechRecognitionError::Code::unreadableAudio, error});
      return;
    }
    engine->startUtterance(task.get());
    // Fed in slices so that a cancel stops a long file soon.
    constexpr size_t slice = 16000;
    for (size_t at = 0; at < pcm->size(); at += slice) {
      if (task->cancelled) {
        engine->endUtterance();
        return;
      }
      size_t n = std::min(slice, pcm->size() - at);
      ps_process_raw(engine->decoder, pcm->data() + at, n, FALSE, FALSE);
    }
    handler(engine->finish(), std::nullopt);
  });
  return task;
}

} // namespace orv
