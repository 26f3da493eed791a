#pragma once

#include "base/Executor.h"
#include "platform/whisper/WhisperDecodingOptions.h"
#include "platform/whisper/WhisperResult.h"
#include "platform/whisper/WhisperTokenizer.h"
#include "platform/whisper/WhisperUser.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// A loaded Whisper model. Transcriptions block for as long as they take, so callers run them on
// a worker thread, never on the main executor.
class WhisperRecognizer {
public:
  virtual ~WhisperRecognizer() = default;

  // Transcribes 16 kHz mono samples with `options`, in the decoding state of `user`. Setting
  // `cancel` stops it as soon as whisper.cpp looks again (between computation steps); it then
  // throws WhisperRecognizerError::Code::cancelled. Other failures throw
  // WhisperRecognizerError::Code::transcription.
  virtual std::vector<WhisperResult> transcribe(WhisperUser user, const std::vector<float>& samples,
                                                const WhisperDecodingOptions& options,
                                                const Cancellable& cancel) = 0;
  // Makes the decoding state of `user` now rather than at its first transcription, so that the
  // first one does not wait for it. A state made here is the same as one made then. May throw
  // WhisperRecognizerError::Code::transcription; nothing to do for a recogniser without states.
  virtual void prepare(WhisperUser) {}
  // Nothing when the model has no tokenizer.
  virtual const WhisperTokenizer* tokenizer() const = 0;
  // The language codes the model can transcribe ("en" alone for an English-only model).
  virtual const std::vector<std::string>& supportedLanguages() const = 0;
};

// Loads the model file at a path; throws WhisperRecognizerError::Code::load. Runs on a worker.
using WhisperRecognizerLoader =
    std::function<std::shared_ptr<WhisperRecognizer>(const std::filesystem::path& modelFile)>;

} // namespace orv
