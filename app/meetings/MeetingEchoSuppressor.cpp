/*
 * Judges whether a microphone segment repeats a system segment, by time and then by words. isEcho
 * needs one system segment that passes both tests; matches are not added up across segments. The
 * time test comes first and spares the costlier word comparison, which runs lcsLength over the
 * output of tokens.
 */
#include "app/meetings/MeetingEchoSuppressor.h"

#include "base/CharacterClass.h"
#include "base/TextFolding.h"
#include "base/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace orv {

namespace {

bool isPunctuation(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
  case U_CONNECTOR_PUNCTUATION:
  case U_DASH_PUNCTUATION:
  case U_START_PUNCTUATION:
  case U_END_PUNCTUATION:
  case U_INITIAL_PUNCTUATION:
  case U_FINAL_PUNCTUATION:
  case U_OTHER_PUNCTUATION:
    return true;
  default:
    return false;
  }
}

} // namespace

// Punctuation is dropped without splitting, so "don't" becomes "dont" and a lone dash gives no
// token.
std::vector<std::string> MeetingEchoSuppressor::tokens(std::string_view text) {
  std::vector<std::string> out;
  std::string piece;
  auto flush = [&] {
    if (!piece.empty())
      out.push_back(std::move(piece));
    piece.clear();
  };
  Utf8::forEach(TextFolding::lowercased(text), [&](char32_t c) {
    if (CharacterClass::isWhitespace(c))
      flush();
    else if (!isPunctuation(c))
      Utf8::append(piece, c);
  });
  flush();
  return out;
}

size_t MeetingEchoSuppressor::lcsLength(const std::vector<std::string>& a,
                                        const std::vector<std::string>& b) {
  if (a.empty() || b.empty())
    return 0;
  // One row is enough, since each step needs only the left, upper and diagonal values. "we ship
  // today" against "we will ship" gives 2.
  std::vector<size_t> row(a.size() + 1, 0);
  for (const auto& token : b) {
    size_t diagonal = 0; // the value position j - 1 had before this token
    for (size_t j = 1; j <= a.size(); ++j) {
      size_t before = row[j];
      row[j] = a[j - 1] == token ? diagonal + 1 : std::max(row[j], row[j - 1]);
      diagonal = before;
    }
  }
  return row[a.size()];
}

bool MeetingEchoSuppressor::isEcho(const MeetingTranscriptSegment& microphone,
                                   const std::vector<MeetingTranscriptSegment>& system) const {
  if (microphone.track != MeetingTrack::microphone || microphone.startMs >= microphone.endMs)
    return false;
  auto words = tokens(microphone.text);
  if (words.empty() || system.empty())
    return false;
  const double m = static_cast<double>(words.size());
  const double threshold = words.size() < 3 ? wordMatchShort : wordMatchLong;
  const double ms = static_cast<double>(microphone.startMs);
  const double me = static_cast<double>(microphone.endMs);
  for (const auto& other : system) {
    if (other.track != MeetingTrack::system || other.startMs >= other.endMs)
      continue;
    const double os = static_cast<double>(other.startMs);
    const double oe = static_cast<double>(other.endMs);
    // The system span is shifted later by the gap between the starts, up to echoDelayMs. For
    // 900-2500 against a microphone span of 1000-3000, a shift of 100 gives an overlap of 1600 and
    // a share of 0.8.
    const double delay = std::clamp(ms - os, 0.0, echoDelayMs);
    const double overlap = std::max(0.0, std::min(oe + delay, me) - std::max(ms, os + delay));
    if (overlap / (me - ms) < timeOverlap)
      continue;
    // Divided by the microphone's words alone, so extra words in the system segment do not lower
    // the score.
    if (static_cast<double>(lcsLength(words, tokens(other.text))) / m >= threshold)
      return true;
  }
  return false;
}

} // namespace orv
