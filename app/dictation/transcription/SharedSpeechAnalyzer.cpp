/*
 * Sets up the one speech analyser of the process, handing it the store's model through a function,
 * the decoding below and the shared worker pool.
 */
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"

#include "app/dictation/transcription/TakeVocabulary.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "base/WorkerPool.h"

namespace orv {

WhisperDecodingOptions whisperAnalyserDecoding(const WhisperRecognizer& model,
                                               const std::string& language,
                                               const std::vector<std::string>& hints) {
  std::vector<int32_t> prompt;
  auto line = TakeVocabulary::glossaryLine(hints);
  // Without a glossary line or a tokenizer the prompt stays empty and decoding goes on without
  // hints.
  if (line && model.tokenizer())
    prompt = WhisperModelStore::glossaryTokens(*model.tokenizer(), *line);
  return WhisperModelStore::decodingOptions(language, std::move(prompt));
}

SpeechAnalyzer& sharedSpeechAnalyzer() {
  // Built on the first call, which is thread-safe for a function static.
  static WhisperSpeechAnalyzer* analyzer = new WhisperSpeechAnalyzer( // never released
      [] { return WhisperModelStore::shared().kit(); }, &whisperAnalyserDecoding,
      WorkerPool::shared());
  return *analyzer;
}

} // namespace orv
