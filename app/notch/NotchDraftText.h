#pragma once

#include "app/notch/NTDraftLine.h"

#include <functional>
#include <string_view>
#include <vector>

namespace orv {

// How the draft card splits a draft into at most a few wrapped lines, with "- " bullets and
// code between backticks. Measuring wrapped lines needs the UI font, so the caller passes it.
struct NotchDraftText {
  // The wrapped line count (at least 1) of a row's pieces at a width.
  using Measure = std::function<int(const std::vector<NTDraftSegment>&, double width)>;

  static constexpr double bulletIndent = 10;

  // Pieces between backticks, empty ones skipped: even pieces plain, odd ones code, except an
  // unclosed last piece, which is plain with its backtick put back.
  static std::vector<NTDraftSegment> codeSegments(std::string_view line);
  // Source lines in order, blank ones skipped and free; each takes the lines it needs, cut to
  // what is left of `maxLines`; lines after the budget is spent are dropped.
  static std::vector<NTDraftLine> draftLines(std::string_view text, int maxLines, double width,
                                             const Measure& measure);
};

} // namespace orv
