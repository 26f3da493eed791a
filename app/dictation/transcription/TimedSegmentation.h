#pragma once

#include "app/dictation/transcription/TimedSegment.h"
#include "app/dictation/transcription/TimedWord.h"
#include "app/dictation/transcription/TranscriberResult.h"

#include <vector>

namespace orv {

// Timed words of one transcriber result: one per timed run; without any, one word over the
// whole result when its range is numeric; else none.
std::vector<TimedWord> timedWords(const TranscriberResult& result);
// Words grouped into segments, cut at a pause of 0.8 s or more, at a sentence end, and at a
// comma once the segment spans 12 s or more.
std::vector<TimedSegment> segments(const std::vector<TimedWord>& words);
// Appends the collected words as one segment (when its text is not empty) and empties them.
void closeSegment(std::vector<TimedWord>& current, std::vector<TimedSegment>& output);

} // namespace orv
