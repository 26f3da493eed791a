/*
 * Checks the sentence shown when meeting transcripts cannot be made, for each state of the speech
 * model and for a missing sound monitor. No text at all means that nothing is missing.
 */
#include "app/shell/MeetingTranscriptsReason.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Phase = WhisperModelStore::Phase;

TEST(MeetingTranscriptsReason, NamesTheMissingPieceAndWhatToDo) {
  struct Case {
    const char* name;
    MeetingTranscriptsReason reason;
    std::optional<std::string> text;
  };
  // Ends in "which " so that each model case can finish the sentence.
  const std::string model =
      "Meeting transcripts are made on this computer with a Whisper speech model, which ";
  // Each reason holds whether the model is ready, its download phase and whether a monitor exists.
  // "not started" lacks both model and monitor, yet only the model is named, so it comes first. A
  // progress of 0.424 is shown as 42%.
  const Case cases[] = {
      {"ready", {true, Phase::ready(), true}, std::nullopt},
      {"downloading",
       {false, Phase::downloading(0.424), true},
       model + "is still downloading (42%). Try again once it is done."},
      {"not started",
       {false, Phase::idle(), false},
       model + "is not downloaded yet. It downloads while Orvindle runs; try again once it is "
               "done."},
      {"download failed",
       {false, Phase::failed(WhisperModelFailure::download), true},
       model + "could not be downloaded. Check the network connection; the download is tried "
               "again in a few minutes."},
      {"disk full",
       {false, Phase::failed(WhisperModelFailure::diskFull), true},
       model + "could not be downloaded: the disk is full. Free some space; the download is "
               "tried again in a few minutes."},
      {"no monitor",
       {true, Phase::ready(), false},
       "Meetings are heard through a monitor of the sound output, and the sound server offers "
       "none. Choose an output device in Settings > Sound, then try again."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.reason.text(), c.text) << c.name;
}

} // namespace
} // namespace orv
