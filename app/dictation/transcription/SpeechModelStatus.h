#pragma once

#include "app/dictation/transcription/WhisperModelStore.h"

#include <optional>
#include <string>

namespace orv {

// What the user is told while the on-device speech model is not ready: where it stands, what
// dictation sounds like meanwhile, the download's progress and whether a retry is offered.
struct SpeechModelStatus {
  std::string title;
  std::string detail;
  std::optional<double> progress; // 0...1 while downloading
  bool canRetry = false;
  bool operator==(const SpeechModelStatus&) const = default;

  // Nothing once the model is ready.
  static std::optional<SpeechModelStatus> of(const WhisperModelStore::Phase& phase);
  // The short line for the notice beside a take: the state and, while downloading, the percent.
  static std::string shortLine(const WhisperModelStore::Phase& phase);
  // How to install the model by hand where it cannot be downloaded: the file name, its SHA-1
  // and the folder the store looks in; nothing for a variant without a pinned SHA-1, whose
  // file is never taken.
  static std::string manualInstall(const WhisperModelDisk& disk);
  // What a language other than English needs: the basic recogniser hears US English only, and
  // an English-only variant ("base.en") never hears another. None for English, or once the
  // model that hears it is ready. `languageName` is what the user chose ("Spanish").
  static std::optional<std::string> languageNote(const std::string& languageCode,
                                                 const std::string& languageName,
                                                 const WhisperModelStore::Phase& phase,
                                                 const std::string& variant);

  // The notice at the start of a take while the model is missing for the language: a title and
  // a detail short enough for the notice card's line and two lines. None when nothing is missing.
  struct TakeNotice {
    std::string title;
    std::string detail;
    bool operator==(const TakeNotice&) const = default;
  };
  static std::optional<TakeNotice> takeNotice(const std::string& languageCode,
                                              const std::string& languageName,
                                              const WhisperModelStore::Phase& phase,
                                              const std::string& variant);

  static constexpr const char* meanwhile =
      "Until it is ready, dictation uses a basic recogniser: expect rough text with wrong "
      "words.";
  static constexpr const char* noticeDetail =
      "Until it is ready, expect rough text with wrong words.";
  static constexpr const char* noticeButton = "Open Orvindle";
};

} // namespace orv
