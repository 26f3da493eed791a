#pragma once

#include <string>
#include <vector>

namespace orv {

// A piece of a draft line: plain text, or code drawn as a chip.
struct NTDraftSegment {
  std::string text;
  bool isCode = false;
  bool operator==(const NTDraftSegment&) const = default;
};

// One row of the draft card: a "- " bullet or not, its pieces, and how many wrapped lines it
// may take (at least 1).
struct NTDraftLine {
  bool isBullet = false;
  std::vector<NTDraftSegment> segments;
  int lineLimit = 1;
  bool operator==(const NTDraftLine&) const = default;
};

} // namespace orv
