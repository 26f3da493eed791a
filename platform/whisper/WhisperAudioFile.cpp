/*
 * Loads a recording's samples through SpeechAudioFile and turns a failed read into a thrown audio
 * error that carries the reader's message.
 */
#include "platform/whisper/WhisperAudioFile.h"

#include "platform/speech/SpeechAudioFile.h"
#include "platform/whisper/WhisperRecognizerError.h"

namespace orv {

std::vector<float> WhisperAudioFile::load(const std::filesystem::path& file) {
  std::string error;
  auto samples = SpeechAudioFile::read16kSummed(file, &error);
  if (!samples)
    throw WhisperRecognizerError(WhisperRecognizerError::Code::audio, error);
  return std::move(*samples);
}

} // namespace orv
