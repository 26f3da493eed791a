#pragma once

#include "app/meetings/MeetingNoteSpeaker.h"
#include "app/meetings/MeetingParagraph.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The text format of a saved meeting note: a transcript alone, or a summary, the separator
// "\n\nTranscript\n\n" and the transcript. Reads a note's stored transcript and current text
// back into parts for the note view and renames one side's speaker throughout the note.
class MeetingNoteDocument {
public:
  struct Parts {
    std::optional<std::string> summary;
    std::vector<MeetingParagraph> clean; // tidied, one speaker's run merged, gap notices dropped
    std::vector<MeetingParagraph> full;  // one paragraph per block of the stored transcript
    std::vector<std::string> people;     // from the "With: " header
    std::string fullSource;
    std::string cleanSource;
    std::vector<MeetingNoteSpeaker> speakers; // the user's side first

    bool operator==(const Parts&) const = default;
  };
  using SideLabels = std::map<MeetingParagraph::Side, std::string>;

  static std::string compose(const std::optional<std::string>& summary,
                             std::string_view transcript);
  static Parts parts(std::string_view stored, const std::optional<std::string>& current);
  // Paragraphs as plain text, without side marks.
  static std::string render(const std::vector<MeetingParagraph>& paragraphs);
  // The note's new current text; nothing when the name is unusable or unchanged.
  static std::optional<std::string> renameSpeaker(const Parts& parts, MeetingParagraph::Side side,
                                                  std::string_view name);
  static bool looksLikeTranscript(std::string_view text);
  static std::vector<MeetingParagraph> paragraphs(std::string_view text, bool merge);
  static MeetingParagraph parseParagraph(std::string_view block, int id);
  static std::vector<std::string> people(std::string_view text);
  static std::optional<MeetingNoteSpeaker> speakerEntry(MeetingParagraph::Side side,
                                                        const std::vector<MeetingParagraph>& full,
                                                        const SideLabels& labels);

  static constexpr std::string_view separator = "\n\nTranscript\n\n";
};

} // namespace orv
