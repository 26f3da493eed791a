/*
 * Turns the phase of the speech model store into the texts the user reads: a full status, a short
 * line, a notice for a take, a manual install hint and a note on the chosen language. The
 * functions keep no state and depend on their arguments alone, so they must be called again when
 * the phase changes. A ready model normally yields nothing to show; the exception is an
 * English-only model with another language chosen, which is reported in every phase.
 */
#include "app/dictation/transcription/SpeechModelStatus.h"

#include "app/dictation/transcription/WhisperModelCatalog.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

using Kind = WhisperModelStore::Phase::Kind;

// Rounds down, so 0.996 gives 99 and 100 appears only once the progress reaches 1. NaN has to be
// caught first, because converting it to int is undefined.
int percent(double progress) {
  if (!std::isfinite(progress))
    return 0;
  return int(std::floor(std::clamp(progress, 0.0, 1.0) * 100));
}

std::string failureTitle(WhisperModelFailure failure) {
  switch (failure) {
  case WhisperModelFailure::diskFull:
    return "Not enough disk space for the speech model";
  case WhisperModelFailure::download:
    return "The speech model could not be downloaded";
  case WhisperModelFailure::load:
    return "The speech model could not be loaded";
  }
  return {};
}

// Each advice ends with a space because SpeechModelStatus::of() puts another sentence right behind
// it.
std::string failureAdvice(WhisperModelFailure failure) {
  switch (failure) {
  case WhisperModelFailure::diskFull:
    return "Free some space, then retry. ";
  case WhisperModelFailure::download:
    return "Check the internet connection, then retry; it is also tried again every ten "
           "minutes. ";
  case WhisperModelFailure::load:
    return "Retry to load it again. ";
  }
  return {};
}

// What the check of a file in place found, why the download failed, then what to do.
std::string failureStory(const WhisperModelStore::Phase& phase) {
  // The refusal must bring its own full stop, while the reason gets one here. With the refusal
  // "Wrong checksum." and the reason "timed out", the story starts "Wrong checksum. The download
  // failed: timed out. " and the advice follows. After a load failure the reason is left out,
  // since this sentence would blame the download.
  std::string story;
  if (!phase.refused.empty())
    story += phase.refused + " ";
  if (!phase.reason.empty() && phase.failure != WhisperModelFailure::load)
    story += "The download failed: " + phase.reason + ". ";
  return story + failureAdvice(phase.failure);
}

} // namespace

// The last value is true for idle and failed, and false while a load or download is under way.
std::optional<SpeechModelStatus> SpeechModelStatus::of(const WhisperModelStore::Phase& phase) {
  switch (phase.kind) {
  case Kind::ready:
    return std::nullopt;
  case Kind::idle:
    return SpeechModelStatus{"The speech model is not ready", meanwhile, std::nullopt, true};
  case Kind::loading:
    return SpeechModelStatus{"Loading the speech model", meanwhile, std::nullopt, false};
  case Kind::downloading: {
    // Limited in the same way as percent(), so the fraction and the title agree: 1.2 gives 1.0 and
    // 100%, NaN gives 0 and 0%.
    const double progress =
        std::isfinite(phase.progress) ? std::clamp(phase.progress, 0.0, 1.0) : 0;
    return SpeechModelStatus{"Downloading the speech model (" +
                                 std::to_string(percent(phase.progress)) + "%)",
                             meanwhile, progress, false};
  }
  case Kind::failed:
    return SpeechModelStatus{failureTitle(phase.failure), failureStory(phase) + meanwhile,
                             std::nullopt, true};
  }
  return std::nullopt;
}

std::string SpeechModelStatus::shortLine(const WhisperModelStore::Phase& phase) {
  switch (phase.kind) {
  case Kind::ready:
    return {};
  case Kind::idle:
    return "Speech model not ready";
  case Kind::loading:
    return "Speech model loading";
  case Kind::downloading:
    return "Model download, " + std::to_string(percent(phase.progress)) + "%";
  case Kind::failed:
    // A failure value outside the three cases leaves this inner switch and ends at the empty text
    // below.
    switch (phase.failure) {
    case WhisperModelFailure::diskFull:
      return "Speech model: disk full";
    case WhisperModelFailure::download:
      return "Model download failed";
    case WhisperModelFailure::load:
      return "Model did not load";
    }
  }
  return {};
}

std::optional<SpeechModelStatus::TakeNotice>
SpeechModelStatus::takeNotice(const std::string& languageCode, const std::string& languageName,
                              const WhisperModelStore::Phase& phase, const std::string& variant) {
  // No language counts as English. The comparison is exact, so the code must come without a
  // region.
  const bool english = languageCode.empty() || languageCode == "en";
  const bool ready = phase.kind == Kind::ready;
  // Comes before the ready test because loading an English-only model doesn't help another
  // language. With the variant "small.en" and German, the notice appears even when the model is
  // ready.
  if (const size_t only = variant.find(".en"); !english && only != std::string::npos)
    return TakeNotice{"Needs another model",
                      "\"" + variant + "\" hears English only, never " + languageName + "."};
  if (ready)
    return std::nullopt;
  // The phase isn't ready from here on, so shortLine() has a text to give.
  if (english)
    return TakeNotice{shortLine(phase), noticeDetail};
  return TakeNotice{shortLine(phase), languageName + " needs Whisper \"" + variant +
                                          "\": until then, US English only."};
}

std::string SpeechModelStatus::manualInstall(const WhisperModelDisk& disk) {
  // Only a file that can be checked against a pinned checksum is taken.
  const auto files = WhisperModelCatalog::files(disk.variant);
  // The hint names one file and one checksum, so a variant that is unknown or made of several
  // files gets an empty text.
  if (!files || files->size() != 1)
    return {};
  return "No connection? Put the model file " + files->front().name + " (SHA-1 " +
         files->front().sha1 + ") in the folder " + disk.modelFolder.string() +
         ", then press Retry.";
}

std::optional<std::string> SpeechModelStatus::languageNote(const std::string& languageCode,
                                                           const std::string& languageName,
                                                           const WhisperModelStore::Phase& phase,
                                                           const std::string& variant) {
  if (languageCode.empty() || languageCode == "en")
    return std::nullopt;
  // As in takeNotice(), this comes before the ready test. The suggested variant is the part before
  // ".en": "small.en" leads to "small".
  if (const size_t english = variant.find(".en"); english != std::string::npos)
    return languageName + " needs a speech model that hears more than English: the model \"" +
           variant + "\" hears English only. Set \"whisperModelVariant\" to \"" +
           variant.substr(0, english) + "\" for " + languageName + ".";
  // A model without ".en" in its name is taken to hear the language, so once it is ready there is
  // nothing to note.
  if (phase.kind == WhisperModelStore::Phase::Kind::ready)
    return std::nullopt;
  return languageName + " needs the speech model (Whisper \"" + variant +
         "\"). Until it is ready, dictation hears US English only.";
}

} // namespace orv
