#include "app/dictation/transcription/SpeechModelStatus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using Phase = WhisperModelStore::Phase;

TEST(SpeechModelStatus, EachPhaseSaysWhereTheModelStandsAndWhatToExpect) {
  EXPECT_FALSE(SpeechModelStatus::of(Phase::ready()));
  EXPECT_EQ(SpeechModelStatus::shortLine(Phase::ready()), "");

  struct Case {
    Phase phase;
    const char* title;
    const char* line;
    bool retry;
    std::optional<double> progress;
  };
  const Case cases[] = {
      {Phase::idle(), "The speech model is not ready", "Speech model not ready", true, {}},
      {Phase::loading(), "Loading the speech model", "Speech model loading", false, {}},
      {Phase::downloading(0.425), "Downloading the speech model (42%)", "Model download, 42%",
       false, 0.425},
      // Out-of-range and unknown progress never show past the ends.
      {Phase::downloading(1.7), "Downloading the speech model (100%)", "Model download, 100%",
       false, 1.0},
      {Phase::downloading(NAN), "Downloading the speech model (0%)", "Model download, 0%", false,
       0.0},
      {Phase::failed(WhisperModelFailure::download),
       "The speech model could not be downloaded",
       "Model download failed",
       true,
       {}},
      {Phase::failed(WhisperModelFailure::diskFull),
       "Not enough disk space for the speech model",
       "Speech model: disk full",
       true,
       {}},
      {Phase::failed(WhisperModelFailure::load),
       "The speech model could not be loaded",
       "Model did not load",
       true,
       {}},
  };
  for (const Case& c : cases) {
    auto status = SpeechModelStatus::of(c.phase);
    ASSERT_TRUE(status) << c.title;
    EXPECT_EQ(status->title, c.title);
    EXPECT_EQ(SpeechModelStatus::shortLine(c.phase), c.line);
    EXPECT_EQ(status->canRetry, c.retry) << c.title;
    EXPECT_EQ(status->progress, c.progress) << c.title;
    // Every state tells what dictation sounds like until the model is ready.
    EXPECT_NE(status->detail.find("expect rough text"), std::string::npos) << c.title;
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Where the store looks for a model installed by hand, with the file's pinned checksum.
// Spanish before the model is there comes out as English noise: the picker and the take say
// which model it needs.
TEST(SpeechModelStatus, ALanguageOtherThanEnglishSaysWhichModelItNeeds) {
  using Kind = WhisperModelStore::Phase::Kind;
  WhisperModelStore::Phase notReady, ready;
  notReady.kind = Kind::downloading;
  ready.kind = Kind::ready;
  struct Row {
    const char* code;
    const WhisperModelStore::Phase* phase;
    const char* variant;
    std::optional<std::string> note;
  } rows[] = {
      {"es", &notReady, "base",
       "Spanish needs the speech model (Whisper \"base\"). Until it is ready, dictation hears US "
       "English only."},
      {"es", &ready, "base", std::nullopt},
      {"fr", &ready, "small.en",
       "Spanish needs a speech model that hears more than English: the model \"small.en\" hears "
       "English only. Set \"whisperModelVariant\" to \"small\" for Spanish."},
      {"en", &notReady, "base", std::nullopt},
      {"", &notReady, "base", std::nullopt},
  };
  for (const auto& row : rows)
    EXPECT_EQ(SpeechModelStatus::languageNote(row.code, "Spanish", *row.phase, row.variant),
              row.note)
        << row.code << " " << row.variant;
}

TEST(SpeechModelStatus, TheManualInstallNamesTheFileItsChecksumAndTheFolder) {
  const auto base = WhisperModelDisk::make("/home/ann/.local/share/OrvindleMac/WhisperModels",
                                           "ggerganov/whisper.cpp", "base");
  EXPECT_EQ(SpeechModelStatus::manualInstall(base),
            "No connection? Put the model file ggml-base.bin (SHA-1 "
            "465707469ff3a37a2b9b8d8f89f2f99de7299dac) in the folder "
            "/home/ann/.local/share/OrvindleMac/WhisperModels/models/ggerganov/whisper.cpp/base, "
            "then press Retry.");
  // A variant the build pins no checksum for cannot be checked, so none is asked for.
  const auto custom = WhisperModelDisk::make("/m", "me/models", "custom");
  EXPECT_EQ(SpeechModelStatus::manualInstall(custom), "");
}

} // namespace
} // namespace orv
