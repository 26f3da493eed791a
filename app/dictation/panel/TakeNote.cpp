/*
 * Titles a note: the result's own title wins, even when empty.
 */
#include "app/dictation/panel/TakeNote.h"

#include <sstream>

namespace orv {

std::string TakeNote::titleFor(const TranscriptionResult& result) {
  if (result.title)
    return *result.title;
  // Extraction skips whitespace runs, so a blank transcript yields "".
  std::istringstream words(result.transcript);
  std::string word, title;
  for (int n = 0; n < 6 && words >> word; ++n)
    title += (title.empty() ? "" : " ") + word;
  return title;
}

} // namespace orv
