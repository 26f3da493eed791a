#pragma once

#include "app/meetings/prompt/MeetingPromptModel.h"

#include <optional>
#include <string>

namespace orv {

// The words and pieces the notch views show for the prompt model: the band's two wings, the
// expanded card's body and the accessibility label. Pure; the views lay them out.
struct MeetingNotchContent {
  enum class Leading { siteIcon, levelBars, savedGlyph, savingGlyph, refusedGlyph };
  enum class Trailing { recordPrompt, timer, text };
  struct Band {
    Leading leading = Leading::savingGlyph;
    Trailing trailing = Trailing::text;
    // "Record?", the running time, "Done", "Not started", "Starting" or the step counter
    std::string text;
  };
  struct Body {
    std::string title;
    std::optional<std::string> detail;
    int detailLines = 1;
    bool showsSteps = false; // the live model's analysis steps, compact
  };

  // The band's wing beside a notch: 72 points on each side of it.
  static constexpr double wingWidth = 72;
  // Not shipped, so the band draws the fallback symbol in the accent colour.
  static constexpr const char* siteIconImage = "SiteIconGoogleMeet";
  static constexpr const char* siteIconSymbol = "video.fill";
  static constexpr const char* refusedBand = "Not started";
  static constexpr const char* noNoteBand = "No note";
  static constexpr const char* listening = "Listening\u2026";
  static constexpr const char* stopLabel = "Stop meeting";
  static constexpr const char* stopAccessibilityLabel = "Stop meeting recording and transcribe";

  static Band band(const MeetingPromptModel& model, WallTime now);
  static Body body(const MeetingPromptModel& model);
  static std::string accessibilityLabel(const MeetingPromptModel& model);
  // "Saving" without a live model, else the next analysis step " of 5" (never past 5).
  static std::string stepCounter(const MeetingPromptModel& model);
  // The recording header: "Recording preview" or "Recording meeting".
  static std::string recordingHeader(const MeetingPromptModel& model);
  // What a heard-text column shows: the text, or "Listening…" when it is empty.
  static std::string heard(const std::string& text);
  // Running time: "m:ss" under an hour, "h:mm:ss" from then on.
  static std::string timerText(double seconds);
  static double bandWidth(const MeetingPromptModel& model) {
    return model.notchWidth + 2 * wingWidth;
  }
};

} // namespace orv
