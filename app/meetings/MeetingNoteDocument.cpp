/*
 * Converts a meeting note between its single stored text and the structured parts the view needs.
 * parts cuts the stored text at the separator, lets the current text replace the summary and the
 * clean transcript where it can be recognised, and parses both transcripts through paragraphs and
 * parseParagraph. The first speaker name found for each side in the clean version is then laid
 * over the full one. renameSpeaker takes the result of parts, edits its clean source line by line
 * along with the summary, and joins them again with compose, which writes the separator that parts
 * searches for.
 */
#include "app/meetings/MeetingNoteDocument.h"

#include "app/meetings/MeetingTranscriptCleanup.h"
#include "base/Graphemes.h"
#include "base/IcuRegex.h"
#include "base/TextJoin.h"
#include "base/TextTrim.h"

#include <algorithm>

namespace orv {

namespace {

using Side = MeetingParagraph::Side;

constexpr std::size_t examinedCharacters = 4000;
// Counted between the brackets: 01:02:03 has 8 characters and fits, while a longer bracketed
// notice stays part of the text.
constexpr std::size_t timestampLimit = 9;
// A colon further in than this is taken as sentence punctuation, not as the end of a label.
constexpr std::size_t labelLimit = 32;
constexpr std::size_t nameLimit = 40;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// `from` must not be empty, or the loop would never end. The search resumes after the inserted
// text, so a `to` that contains `from` is not replaced again.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
  for (auto found = text.find(from); found != std::string::npos;
       found = text.find(from, found + to.size()))
    text.replace(found, from.size(), to);
  return text;
}

// The summary before the separator and the transcript after it, when the text before does not
// itself read as a transcript.
std::optional<std::pair<std::string, std::string>> summaryAndTranscript(std::string_view text) {
  // Cuts at the first separator. The check on the text before it keeps a transcript whole when one
  // of its own paragraphs is just the word Transcript.
  const auto found = text.find(MeetingNoteDocument::separator);
  if (found == std::string_view::npos ||
      MeetingNoteDocument::looksLikeTranscript(text.substr(0, found)))
    return std::nullopt;
  return std::pair{std::string(text.substr(0, found)),
                   std::string(text.substr(found + MeetingNoteDocument::separator.size()))};
}

MeetingParagraph withoutSpeaker(int id, std::optional<std::string> timestamp,
                                std::string_view rest) {
  return {id, std::move(timestamp), std::nullopt, Side::none,
          std::string(TextTrim::whitespace(rest))};
}

std::string renamedLine(std::string_view line, std::string_view oldName, std::string_view newName,
                        std::string_view mark) {
  const auto parts = MeetingTranscriptCleanup::spokenLineParts(line);
  if (!parts)
    return std::string(line);
  const auto [head, body] = *parts;
  std::string newHead;
  if (contains(head, MeetingTranscriptCleanup::youMark) ||
      contains(head, MeetingTranscriptCleanup::themMark)) {
    // With a mark in the head, mark and name must match together, so a line of the other side
    // stays as it is even if both sides share a name.
    const auto from = std::string(mark) + " " + std::string(oldName) + ":";
    if (!contains(head, from))
      return std::string(line);
    newHead =
        replacedAll(std::string(head), from, std::string(mark) + " " + std::string(newName) + ":");
  } else {
    // The leading space makes the whole name match: Ann is not found at the end of Joann.
    if (!head.ends_with(" " + std::string(oldName) + ":"))
      return std::string(line);
    // Drops the old name and its colon: from the 13 bytes of "[00:12] Them:" it keeps 13 - 4 - 1 =
    // 8, the timestamp and its space.
    newHead =
        std::string(head.substr(0, head.size() - oldName.size() - 1)) + std::string(newName) + ":";
  }
  return newHead + " " + std::string(body);
}

std::string renamedSummary(std::string summary, const std::string& oldName,
                           const std::string& newName) {
  summary = replacedAll(std::move(summary), "(" + oldName + ")", "(" + newName + ")");
  // These two are also ordinary words in a summary, so only the parenthesised form is replaced.
  if (oldName == "You" || oldName == "Them")
    return summary;
  // The name must not touch a letter or digit, so Ann matches in Ann's but not in Anna; escaping
  // keeps characters such as a full stop literal.
  const auto pattern = IcuRegex::tryCompile("(?<![\\p{L}\\p{N}])" + IcuRegex::escape(oldName) +
                                            "(?![\\p{L}\\p{N}])");
  if (!pattern)
    return summary;
  return pattern->withStepLimit(IcuRegex::takeTermStepLimit)
      .replaceAll(summary, IcuRegex::escapeTemplate(newName));
}

} // namespace

std::string MeetingNoteDocument::compose(const std::optional<std::string>& summary,
                                         std::string_view transcript) {
  const std::string body(TextTrim::whitespace(transcript));
  if (!summary)
    return body;
  const auto trimmed = TextTrim::whitespace(*summary);
  return trimmed.empty() ? body : std::string(trimmed) + std::string(separator) + body;
}

bool MeetingNoteDocument::looksLikeTranscript(std::string_view text) {
  const auto head = Graphemes::prefix(text, examinedCharacters);
  // A side mark is enough alone, but the plain labels must both occur, because a summary may well
  // contain one of them.
  return contains(head, std::string(MeetingTranscriptCleanup::youMark) + " ") ||
         contains(head, std::string(MeetingTranscriptCleanup::themMark) + " ") ||
         (contains(head, "You:") && contains(head, "Them:"));
}

// Reads "[00:12] Them: hello" as timestamp 00:12, speaker Them, side them and text hello; a block
// with no usable label becomes text without a speaker.
MeetingParagraph MeetingNoteDocument::parseParagraph(std::string_view block, int id) {
  std::optional<std::string> timestamp;
  std::string_view rest = block;
  const auto close = block.find(']');
  if (block.starts_with("[") && close != std::string_view::npos &&
      Graphemes::count(block.substr(1, close - 1)) <= timestampLimit) {
    timestamp = std::string(block.substr(1, close - 1));
    rest = TextTrim::blanks(block.substr(close + 1));
  }
  // Searched only after the timestamp is cut off, whose own colon would otherwise end the label.
  const auto colon = rest.find(':');
  if (colon == std::string_view::npos || Graphemes::count(rest.substr(0, colon)) > labelLimit)
    return withoutSpeaker(id, std::move(timestamp), rest);
  const auto label = TextTrim::blanks(rest.substr(0, colon));
  Side side = label.starts_with(MeetingTranscriptCleanup::themMark)  ? Side::them
              : label.starts_with(MeetingTranscriptCleanup::youMark) ? Side::you
                                                                     : Side::none;
  const auto name = std::string(TextTrim::blanks(
      replacedAll(replacedAll(std::string(label), MeetingTranscriptCleanup::youMark, ""),
                  MeetingTranscriptCleanup::themMark, "")));
  // Without a mark, a name other than You or Them counts only as a single word after a timestamp,
  // and its side stays none. So "Note: call back" remains plain text.
  if (side == Side::none) {
    if (name == "You")
      side = Side::you;
    else if (name == "Them")
      side = Side::them;
    else if (!timestamp || name.empty() || contains(name, " "))
      return withoutSpeaker(id, std::move(timestamp), rest);
  }
  return {id, std::move(timestamp), name, side,
          std::string(TextTrim::whitespace(rest.substr(colon + 1)))};
}

std::vector<MeetingParagraph> MeetingNoteDocument::paragraphs(std::string_view text, bool merge) {
  std::vector<MeetingParagraph> collected;
  for (auto piece : MeetingTranscriptCleanup::splitAt(text, "\n\n")) {
    const auto block = TextTrim::whitespace(piece);
    if (block.empty() || block.starts_with("With: "))
      continue;
    // Numbering by the count collected so far makes the ID equal to the paragraph's index, as
    // skipped and merged blocks use none up.
    auto paragraph = parseParagraph(block, static_cast<int>(collected.size()));
    if (merge && !paragraph.speaker && block.starts_with("["))
      continue; // gap notices and other unlabelled timestamped blocks
    // The joined paragraph keeps the timestamp of its first block.
    if (merge && paragraph.speaker && !collected.empty() &&
        collected.back().speaker == paragraph.speaker && collected.back().side == paragraph.side) {
      collected.back().text += " " + paragraph.text;
      continue;
    }
    if (!paragraph.text.empty())
      collected.push_back(std::move(paragraph));
  }
  return collected;
}

std::vector<std::string> MeetingNoteDocument::people(std::string_view text) {
  if (!text.starts_with("With: "))
    return {};
  const auto line = text.substr(0, text.find('\n')).substr(6);
  std::vector<std::string> names;
  for (auto piece : MeetingTranscriptCleanup::splitAt(line, ","))
    if (const auto name = TextTrim::blanks(piece); !name.empty())
      names.emplace_back(name);
  return names;
}

std::string MeetingNoteDocument::render(const std::vector<MeetingParagraph>& paragraphs) {
  std::vector<std::string> blocks;
  for (const auto& paragraph : paragraphs)
    blocks.push_back((paragraph.timestamp ? "[" + *paragraph.timestamp + "] " : "") +
                     (paragraph.speaker ? *paragraph.speaker + ": " : "") + paragraph.text);
  return TextJoin::joined(blocks, "\n\n");
}

std::optional<MeetingNoteSpeaker>
MeetingNoteDocument::speakerEntry(Side side, const std::vector<MeetingParagraph>& full,
                                  const SideLabels& labels) {
  const auto lines = std::count_if(
      full.begin(), full.end(), [side](const auto& paragraph) { return paragraph.side == side; });
  const auto label = labels.find(side);
  if (lines == 0 && label == labels.end())
    return std::nullopt;
  // A label from the clean text wins, even when the side has no lines in the full one.
  if (label != labels.end())
    return MeetingNoteSpeaker{side, label->second, static_cast<int>(lines)};
  const auto first = std::find_if(full.begin(), full.end(),
                                  [side](const auto& paragraph) { return paragraph.side == side; });
  std::string shown = side == Side::you ? "You" : "Them";
  if (first != full.end() && first->speaker)
    shown = *first->speaker;
  return MeetingNoteSpeaker{side, shown, static_cast<int>(lines)};
}

MeetingNoteDocument::Parts MeetingNoteDocument::parts(std::string_view stored,
                                                      const std::optional<std::string>& current) {
  Parts parts;
  std::string body(stored);
  std::optional<std::string> candidate;
  if (auto split = summaryAndTranscript(stored)) {
    parts.summary = std::move(split->first);
    // Copied, not moved, because the next line still needs the text.
    body = split->second;
    candidate = std::move(split->second);
  }
  // The current text takes precedence, but one that neither splits nor reads as a transcript is
  // ignored and the stored parts stand.
  if (current) {
    const auto text = TextTrim::whitespace(*current);
    if (!text.empty() && text != TextTrim::whitespace(stored)) {
      if (auto split = summaryAndTranscript(text)) {
        parts.summary = std::move(split->first);
        candidate = std::move(split->second);
      } else if (looksLikeTranscript(text)) {
        candidate = std::string(text);
      }
    }
  }
  parts.cleanSource = !candidate ? MeetingTranscriptCleanup::tidyLines(body)
                      : looksLikeTranscript(*candidate)
                          ? MeetingTranscriptCleanup::tidyLines(*candidate)
                          : *candidate;
  parts.clean = paragraphs(parts.cleanSource, true);
  parts.full = paragraphs(body, false);
  SideLabels labels;
  for (const auto& paragraph : parts.clean)
    if (paragraph.side != Side::none && paragraph.speaker)
      labels.try_emplace(paragraph.side, *paragraph.speaker);
  // Carries a rename held only in the current text over to the stored paragraphs.
  for (auto& paragraph : parts.full)
    if (const auto label = labels.find(paragraph.side);
        paragraph.side != Side::none && label != labels.end())
      paragraph.speaker = label->second;
  for (auto side : {Side::you, Side::them})
    if (auto entry = speakerEntry(side, parts.full, labels))
      parts.speakers.push_back(std::move(*entry));
  if (parts.summary)
    parts.summary = std::string(TextTrim::whitespace(*parts.summary));
  // Must run before `body` is moved away.
  parts.people = people(body);
  parts.fullSource = std::move(body);
  return parts;
}

std::optional<std::string> MeetingNoteDocument::renameSpeaker(const Parts& parts, Side side,
                                                              std::string_view name) {
  // A colon would end the label early when the note is parsed again, and a line break would split
  // the line.
  auto newName =
      replacedAll(replacedAll(std::string(TextTrim::whitespace(name)), ":", ""), "\n", " ");
  if (newName.empty() || Graphemes::count(newName) > nameLimit || side == Side::none)
    return std::nullopt;
  const auto entry = std::find_if(parts.speakers.begin(), parts.speakers.end(),
                                  [side](const auto& speaker) { return speaker.side == side; });
  if (entry == parts.speakers.end() || entry->label == newName)
    return std::nullopt;
  const auto& oldName = entry->label;
  const auto mark =
      side == Side::them ? MeetingTranscriptCleanup::themMark : MeetingTranscriptCleanup::youMark;
  std::vector<std::string> lines;
  for (auto line : MeetingTranscriptCleanup::splitAt(parts.cleanSource, "\n"))
    lines.push_back(renamedLine(line, oldName, newName, mark));
  std::optional<std::string> summary;
  if (parts.summary)
    summary = renamedSummary(*parts.summary, oldName, newName);
  return compose(summary, TextJoin::joined(lines, "\n"));
}

} // namespace orv
