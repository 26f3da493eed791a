#include "app/dictation/transcription/TimedSegmentation.h"

#include "base/TextTrim.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv {
namespace {

constexpr double pauseSeconds = 0.8;
constexpr double longSegmentSeconds = 12.0;

// Splits at runs of white space (Unicode) and joins the pieces with single spaces.
std::string normalisedWhitespace(const std::string& text) {
  std::string out, piece;
  int32_t i = 0, length = int32_t(text.size());
  while (i < length) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      if (!piece.empty()) {
        out += (out.empty() ? "" : " ") + piece;
        piece.clear();
      }
    } else {
      piece.append(text, size_t(start), size_t(i - start));
    }
  }
  if (!piece.empty())
    out += (out.empty() ? "" : " ") + piece;
  return out;
}

} // namespace

std::vector<TimedWord> timedWords(const TranscriberResult& result) {
  std::vector<TimedWord> words;
  for (const auto& run : result.runs) {
    if (!run.start || !run.end || run.offset > result.text.size())
      continue;
    words.push_back({*run.start, *run.end, result.text.substr(run.offset, run.length)});
  }
  if (!words.empty())
    return words;
  if (result.rangeStart && result.rangeEnd)
    return {{*result.rangeStart, *result.rangeEnd, result.text}};
  return {};
}

void closeSegment(std::vector<TimedWord>& current, std::vector<TimedSegment>& output) {
  if (!current.empty()) {
    std::string joined;
    for (const auto& w : current)
      joined += w.text;
    std::string text = normalisedWhitespace(joined);
    if (!text.empty())
      output.push_back({current.front().start, current.back().end, std::move(text)});
  }
  current.clear();
}

std::vector<TimedSegment> segments(const std::vector<TimedWord>& words) {
  std::vector<TimedWord> current;
  std::vector<TimedSegment> output;
  for (const auto& w : words) {
    if (!current.empty()) {
      const TimedWord& first = current.front();
      const TimedWord& last = current.back();
      std::string_view lastText = TextTrim::whitespace(last.text);
      char final = lastText.empty() ? '\0' : lastText.back();
      bool sentenceEnd = final == '.' || final == '?' || final == '!';
      double gap = w.start - last.end;
      double span = last.end - first.start;
      bool close =
          gap >= pauseSeconds || sentenceEnd || (span >= longSegmentSeconds && final == ',');
      if (close)
        closeSegment(current, output);
    }
    current.push_back(w);
  }
  closeSegment(current, output);
  return output;
}

} // namespace orv
