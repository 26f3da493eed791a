/*
 * Joins the transcripts of overlapping windows into one track and removes text heard twice.
 * stitchTrack walks the windows in time order and holds back the latest segments as `pending`,
 * because the next window may still trim them. For each pair, stitchWindowPair splits the segments
 * near the seam into tokens, has seamCut look for words both sides share, and lets appendTrimmed
 * cut each side there. dropRepeatedSegments is a separate pass over neighbouring segments.
 */
#include "app/meetings/transcription/MeetingSegmentStitching.h"

#include "base/Graphemes.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace orv::MeetingSegmentStitching {

using TranscriptStitcher::Token;

namespace {

void sortByStart(std::vector<MeetingSegment>& segments) {
  std::stable_sort(
      segments.begin(), segments.end(),
      [](const MeetingSegment& a, const MeetingSegment& b) { return a.start < b.start; });
}

// Appends each segment with only its kept tokens: before `bound` on the earlier side of the
// seam, from `bound` on on the later side. A trimmed segment keeps the edge facing away from
// the seam and loses time in proportion to the characters it lost; on the later side it never
// starts before `last` (the end of the earlier side) nor after its own end.
void appendTrimmed(std::vector<MeetingSegment>& out, const std::vector<MeetingSegment>& segments,
                   const SegmentTokens& t, int bound, bool earlierSide,
                   std::optional<double> last) {
  for (size_t owner = 0; owner < segments.size(); ++owner) {
    const MeetingSegment& s = segments[owner];
    std::vector<Token> kept;
    bool all = true;
    for (size_t k = 0; k < t.tokens.size(); ++k) {
      if (t.owners[k] != owner)
        continue;
      bool keep = earlierSide ? static_cast<int>(k) < bound : static_cast<int>(k) >= bound;
      if (keep)
        kept.push_back(t.tokens[k]);
      else
        all = false;
    }
    // Tested before `all`, which is still true for a segment that has no tokens; such a segment is
    // dropped.
    if (kept.empty())
      continue;
    // An uncut segment keeps its exact text and times, so `last` does not move it.
    if (all) {
      out.push_back(s);
      continue;
    }
    std::string text = TranscriptStitcher::join(kept);
    // At least 1, so that the division below cannot be by zero.
    double whole = std::max<double>(Graphemes::count(s.text), 1);
    double ratio = Graphemes::count(text) / whole;
    double d = s.end - s.start;
    MeetingSegment trimmed{s.start, s.end, text, s.noSpeechProb};
    // A segment from 10 to 14 s that keeps 10 of its 20 characters has ratio 0.5 and now ends at
    // 12; on the later side it would start at 12 instead.
    if (earlierSide && ratio < 1)
      trimmed.end = s.start + d * ratio;
    if (!earlierSide) {
      trimmed.start = ratio < 1 ? s.end - d * ratio : s.start;
      // The outer min comes last so that start cannot pass end, even when `last` lies beyond the
      // segment; its length may then be zero.
      if (last)
        trimmed.start = std::min(s.end, std::max(trimmed.start, *last));
    }
    out.push_back(std::move(trimmed));
  }
}

} // namespace

SegmentTokens segmentTokens(const std::vector<MeetingSegment>& segments) {
  SegmentTokens out;
  for (size_t i = 0; i < segments.size(); ++i) {
    for (Token& token : TranscriptStitcher::tokens(segments[i].text)) {
      out.tokens.push_back(std::move(token));
      // Parallel to `tokens`: owners[k] is the index of the segment that token k came from, which
      // is how a cut between tokens is traced back to segments.
      out.owners.push_back(i);
    }
  }
  return out;
}

std::optional<SeamCut> seamCut(const std::vector<Token>& P, const std::vector<Token>& N) {
  if (auto run = TranscriptStitcher::overlap(P, N))
    return SeamCut{run->prevEnd, run->nextEnd};
  // Two shared words are enough if they meet exactly at the seam: "see you" before "see you soon"
  // keeps all of P and takes N from its third token.
  if (P.size() >= 2 && N.size() >= 2 && P[P.size() - 2].norm == N[0].norm &&
      P[P.size() - 1].norm == N[1].norm)
    return SeamCut{static_cast<int>(P.size()), 2};
  return std::nullopt;
}

// `b` is the later window's offset, on the same time scale as the segments of both sides.
StitchedPair stitchWindowPair(const std::vector<MeetingSegment>& prev,
                              const std::vector<MeetingSegment>& next, double b) {
  // The fallback when no shared words are found: earlier segments that start before `b`, followed
  // by the whole later window.
  std::vector<MeetingSegment> kept;
  for (const MeetingSegment& s : prev)
    if (s.start < b)
      kept.push_back(s);
  // Only text near the seam is compared. With b = 30 the tail begins at the first segment ending
  // after 29 s, and the head stops before the first one starting at 33 s or later.
  size_t j = 0;
  while (j < prev.size() && !(prev[j].end > b - 1.0))
    ++j;
  size_t k = 0;
  while (k < next.size() && !(next[k].start >= b + 2.0 + 1.0))
    ++k;
  std::vector<MeetingSegment> prevTail(prev.begin() + j, prev.end());
  std::vector<MeetingSegment> nextHead(next.begin(), next.begin() + k);
  if (prevTail.empty() || nextHead.empty())
    return {kept, next};
  SegmentTokens P = segmentTokens(prevTail);
  SegmentTokens N = segmentTokens(nextHead);
  std::optional<SeamCut> cut = seamCut(P.tokens, N.tokens);
  if (!cut)
    return {kept, next};

  StitchedPair out;
  out.head.assign(prev.begin(), prev.begin() + j);
  appendTrimmed(out.head, prevTail, P, cut->keepBefore, true, std::nullopt);
  std::optional<double> last;
  // Read after the earlier side has been trimmed, since its new end is the limit for the later
  // side.
  if (!out.head.empty())
    last = out.head.back().end;
  appendTrimmed(out.tail, nextHead, N, cut->keepFrom, false, last);
  out.tail.insert(out.tail.end(), next.begin() + k, next.end());
  return out;
}

std::vector<MeetingSegment> stitchTrack(std::vector<WindowTrack> windows) {
  std::stable_sort(windows.begin(), windows.end(),
                   [](const WindowTrack& a, const WindowTrack& b) { return a.first < b.first; });
  std::vector<MeetingSegment> out;
  std::optional<std::vector<MeetingSegment>> pending;
  for (auto& [offset, segments] : windows) {
    // A window without a result breaks the chain: what is pending is final, and the next window
    // starts afresh with no seam.
    if (!segments) {
      if (pending)
        out.insert(out.end(), pending->begin(), pending->end());
      pending.reset();
      continue;
    }
    sortByStart(*segments);
    if (pending) {
      StitchedPair pair = stitchWindowPair(*pending, *segments, offset);
      out.insert(out.end(), pair.head.begin(), pair.head.end());
      pending = std::move(pair.tail);
    } else {
      pending = std::move(*segments);
    }
  }
  if (pending)
    out.insert(out.end(), pending->begin(), pending->end());
  // An unmatched seam keeps the later window whole, so its segments can start before the earlier
  // ones do.
  sortByStart(out);
  return out;
}

// Reduces text to lowercase words with single spaces, so "Hello, World!" becomes "hello world" and
// pure punctuation becomes empty.
std::string repeatKey(const std::string& text) {
  icu::UnicodeString lower = UnicodeText::u16(UnicodeText::lowercased(text));
  icu::UnicodeString spaced;
  // Steps by whole code points, so that a character stored as two units is not split.
  for (int32_t i = 0; i < lower.length(); i = lower.moveIndex32(i, 1)) {
    UChar32 c = lower.char32At(i);
    bool alphanumeric = u_isalpha(c) || (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_N_MASK)) != 0;
    spaced.append(alphanumeric ? c : UChar32(' '));
  }
  std::string out;
  std::string piece;
  // The added space flushes the last word.
  for (char c : UnicodeText::u8(spaced) + " ") {
    if (c != ' ') {
      piece += c;
      continue;
    }
    if (!piece.empty())
      out += (out.empty() ? "" : " ") + piece;
    piece.clear();
  }
  return out;
}

std::vector<MeetingSegment> dropRepeatedSegments(const std::vector<MeetingSegment>& segments) {
  std::vector<MeetingSegment> out;
  std::vector<std::string> keys;
  for (const MeetingSegment& s : segments) {
    std::string key = repeatKey(s.text);
    // An empty key would be found inside every other key and so pass for a repeat.
    if (key.empty())
      continue;
    // Only segments that overlap the last kept one in time can be repeats; the same words said
    // again later stay.
    if (!out.empty() && out.back().end > s.start) {
      if (keys.back().find(key) != std::string::npos)
        continue;
      // The fuller text wins: "we ship" at 5 to 7 s gives way to "we ship friday" at 6 to 9 s.
      // Both lists are popped together because keys.back() must describe out.back().
      if (key.find(keys.back()) != std::string::npos) {
        out.pop_back();
        keys.pop_back();
      }
    }
    out.push_back(s);
    keys.push_back(std::move(key));
  }
  return out;
}

} // namespace orv::MeetingSegmentStitching
