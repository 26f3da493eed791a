/*
 * Turns the prompt model into the words and pieces for the collapsed band, the expanded body and
 * the accessibility label. Nothing is kept between calls, so a running time or step count is right
 * for the moment of the call and has to be asked for again. A live model replaces "Saving" with a
 * step counter and turns on the analysis steps in the message and processing bodies.
 */
#include "app/meetings/prompt/MeetingNotchContent.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingAnalysisSteps.h"
#include "base/DurationText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orv {

using Kind = MeetingPromptModel::Mode::Kind;

MeetingNotchContent::Band MeetingNotchContent::band(const MeetingPromptModel& model, WallTime now) {
  switch (model.mode.kind) {
  case Kind::prompt:
    return {Leading::siteIcon, Trailing::recordPrompt, "Record?"};
  case Kind::recording:
    return {Leading::levelBars, Trailing::timer, timerText(toSeconds(now - model.mode.since))};
  case Kind::message:
    if (model.mode.refused)
      return {Leading::refusedGlyph, Trailing::text, refusedBand};
    // "Done" only where a note was made.
    if (model.mode.madeNoNote)
      return {Leading::refusedGlyph, Trailing::text, noNoteBand};
    return {Leading::savedGlyph, Trailing::text, "Done"};
  case Kind::starting:
    return {Leading::savingGlyph, Trailing::text, "Starting"};
  case Kind::processing:
    return {Leading::savingGlyph, Trailing::text, stepCounter(model)};
  }
  return {};
}

// The number in each result is detailLines and the flag after it showsSteps; a body without a
// detail asks for 0 lines.
MeetingNotchContent::Body MeetingNotchContent::body(const MeetingPromptModel& model) {
  const bool live = model.liveModel != nullptr;
  switch (model.mode.kind) {
  case Kind::prompt:
    return {"Record this meeting?",
            model.isPreview ? std::string("Preview only. No audio will be recorded.")
                            : model.mode.code,
            2};
  case Kind::recording:
    return {recordingHeader(model), std::nullopt, 0};
  case Kind::message:
    return {model.mode.title, model.mode.detail, 3, live};
  case Kind::starting:
    return {"Starting meeting recording", "Getting your microphone and the call audio ready.", 1};
  case Kind::processing:
    if (live)
      return {"Analysing your meeting", std::nullopt, 0, true};
    return {"Analysing your meeting", "Your recording is being turned into notes.", 1};
  }
  return {};
}

// The mode is checked before the preview flag, so a preview that is asking its question still
// reads as a found meeting.
std::string MeetingNotchContent::accessibilityLabel(const MeetingPromptModel& model) {
  if (model.mode.is(Kind::prompt))
    return "Meeting found. Hover over the top centre of the screen to choose whether to record it.";
  if (model.mode.is(Kind::message) && model.mode.refused)
    return "Meeting not started: " + model.mode.title;
  if (model.mode.is(Kind::message) && model.mode.madeNoNote)
    return "Meeting ended without a note: " + model.mode.title;
  return model.isPreview ? "Meeting recording preview, no audio recorded"
                         : "Orvindle meeting, at the top centre of the screen";
}

std::string MeetingNotchContent::stepCounter(const MeetingPromptModel& model) {
  if (!model.liveModel)
    return "Saving";
  const auto& live = *model.liveModel;
  // The counter names the step under way, not the last one finished: 2 completed steps give "3 of
  // 5". Once all are complete, min() keeps it on the last step. The total in the text is a literal
  // and must match MeetingAnalysisSteps::count.
  const int done = MeetingAnalysisSteps::completedStepCount(
      live.phase.get(), live.backendStatus.get(), live.finalisingProgress.get());
  return std::to_string(std::min(done + 1, MeetingAnalysisSteps::count)) + " of 5";
}

std::string MeetingNotchContent::recordingHeader(const MeetingPromptModel& model) {
  return model.isPreview ? "Recording preview" : "Recording meeting";
}

std::string MeetingNotchContent::heard(const std::string& text) {
  return text.empty() ? std::string(listening) : text;
}

std::string MeetingNotchContent::timerText(double seconds) {
  // Infinity and NaN must leave here, because converting them to long below is undefined.
  if (!std::isfinite(seconds) || seconds < 3600)
    return formatDuration(seconds);
  // Rounding down keeps a second from showing before it has passed: 3725.9 becomes 3725, which
  // gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, "1:02:05".
  const long total = long(std::floor(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

} // namespace orv
