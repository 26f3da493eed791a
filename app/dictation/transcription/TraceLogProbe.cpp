/*
 * Answers a command-line flag by printing the trace file's path and text to a stream, with the
 * path first so that it shows even when the file cannot be read.
 */
#include "app/dictation/transcription/TraceLogProbe.h"

#include "app/dictation/transcription/TraceLog.h"
#include "base/AtomicFile.h"

#include <algorithm>
#include <unicode/utf8.h>

namespace orv {
namespace {

bool isUtf8(const std::string& text) {
  int32_t i = 0, length = int32_t(text.size());
  while (i < length) {
    UChar32 c;
    // U8_NEXT advances i past the sequence it reads and sets c negative for an ill-formed one,
    // which ends the scan.
    U8_NEXT(text.data(), i, length, c);
    if (c < 0)
      return false;
  }
  return true;
}

} // namespace

int TraceLogProbe::run(std::ostream& out) {
  auto location = TraceLog::traceLogURL();
  out << (location ? location->string() : "no trace file") << "\n";
  if (location)
    if (auto contents = readWholeFile(*location); contents && isUtf8(*contents))
      out << *contents << "\n";
  out.flush();
  return 0;
}

std::optional<int> TraceLogProbe::runIfAsked(const std::vector<std::string>& arguments,
                                             std::ostream& out) {
  // Only an argument equal to the flag counts; "--trace-log=1" does not.
  if (std::find(arguments.begin(), arguments.end(), "--trace-log") == arguments.end())
    return std::nullopt;
  return run(out);
}

} // namespace orv
