#include "app/meetings/SpeakerInitials.h"

#include "app/meetings/MeetingTranscriptCleanup.h"
#include "base/Graphemes.h"
#include "base/UnicodeText.h"

#include <vector>

namespace orv {

std::string speakerInitials(std::string_view name) {
  std::vector<std::string_view> words;
  for (auto piece : MeetingTranscriptCleanup::splitAt(name, " "))
    if (!piece.empty())
      words.push_back(piece);
  if (words.empty())
    return {};
  std::string initials(Graphemes::prefix(words.front(), 1));
  if (words.size() >= 2)
    initials += Graphemes::prefix(words.back(), 1);
  return UnicodeText::uppercased(initials);
}

} // namespace orv
