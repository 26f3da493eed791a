#pragma once

#include <string>
#include <vector>

namespace orv {

// One recognised word: seconds from the start of the audio, and its text with the space that
// separates it from the word before (none on the first word), so joining word texts with
// nothing between them gives the transcript.
struct SpeechWord {
  double start = 0;
  double end = 0;
  std::string text;
  bool operator==(const SpeechWord&) const = default;
};

// What the recogniser reports: the best transcription so far (partial) or of the whole audio
// (final), with its timed words where the decoder gives them.
struct SpeechRecognitionResult {
  std::string formattedString;
  std::vector<SpeechWord> words;
  bool isFinal = false;
};

} // namespace orv
