#pragma once

#include <string>
#include <vector>

namespace orv {

// Settings of one recognition request. pocketsphinx has no hint or punctuation support: the
// values are carried to the recogniser as given (callers and tests can see them) and it uses
// what it can.
struct SpeechRecognitionOptions {
  bool shouldReportPartialResults = true;
  bool requiresOnDeviceRecognition = false;
  bool addsPunctuation = false;
  std::string taskHint = "unspecified"; // "dictation", "search", "confirmation"
  std::vector<std::string> contextualStrings;
};

} // namespace orv
