#pragma once

#include "platform/speech/PocketSphinxParameters.h"
#include "platform/speech/SpeechRecognizer.h"

#include <memory>

namespace orv {

// The recogniser on pocketsphinx. Each task takes a decoder for its time, an idle one of the
// same model and grammar where there is one (loading one takes over a second and some 50 MB),
// and gives it back when it ends; all decoders run on one thread of their own, one task at a
// time in the order the tasks were started. Every utterance starts from the model's own
// cepstral mean, so a decoder handed on hears a take as a newly loaded one would.
class PocketSphinxRecognizer final : public SpeechRecognizer {
public:
  PocketSphinxRecognizer(SpeechLocale locale, PocketSphinxParameters parameters = {});
  ~PocketSphinxRecognizer() override;

  const SpeechLocale& locale() const override { return locale_; }
  bool isAvailable() const override;
  bool supportsOnDeviceRecognition() const override;

  std::shared_ptr<SpeechRecognitionTask>
  startTask(std::shared_ptr<SpeechAudioBufferRequest> request, ResultHandler handler) override;
  std::shared_ptr<SpeechRecognitionTask> startFileTask(const std::filesystem::path& file,
                                                       const SpeechRecognitionOptions& options,
                                                       ResultHandler handler) override;

  // The most decoders in memory a stream task may load up to (idle ones are still taken).
  static constexpr size_t maxStreamDecoders = 4;
  // How many decoders were loaded so far, and how many are in memory (held by tasks or idle).
  static size_t decodersLoaded();
  static size_t decodersInMemory();

  // The model folder of a locale ("C" and "POSIX" count as US English); empty when none.
  static std::filesystem::path modelFolder(const std::filesystem::path& root,
                                           const SpeechLocale& locale);

  struct Engine;

private:
  SpeechLocale locale_;
  std::shared_ptr<Engine> engine_;
};

} // namespace orv
