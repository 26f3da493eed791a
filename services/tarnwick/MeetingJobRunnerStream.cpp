/*
 * Turns the output of a Claude Code run into short progress lines and a final result. In JSON mode
 * feed() collects bytes, cuts them at line feeds and passes each complete line to
 * parseStreamEvent(), where "assistant" events yield progress and "result" events set the result
 * and its flags. finish() must follow the last feed(), since it parses a line left without a line
 * feed. In text mode the output itself becomes the result and there is no progress.
 */
#include "services/tarnwick/MeetingJobRunnerStream.h"

#include "base/Graphemes.h"
#include "base/StrictJson.h"
#include "base/TextLines.h"
#include "base/Utf8.h"
#include "common/MeetingLiveError.h"

namespace orv {

std::vector<std::string> MeetingJobRunnerStream::lastLines(std::vector<std::string> lines) {
  if (lines.size() > lineCount)
    lines.erase(lines.begin(), lines.end() - lineCount);
  for (auto& line : lines)
    line = std::string(Graphemes::prefix(line, lineLength));
  return lines;
}

std::vector<std::string> MeetingJobRunnerStream::feed(std::string_view chunk) {
  if (!isJSON) {
    std::string text = result.value_or("") + Utf8::sanitized(chunk);
    // Keeps the start of the output; text past the limit is dropped.
    result = std::string(Graphemes::prefix(text, resultLimit));
    hasResult = !result->empty();
    return {};
  }
  std::vector<std::string> lines;
  buffer.append(chunk);
  size_t start = 0;
  // Resumes where the last search ended, so a long line is not searched again with every chunk.
  // With "ab" held, the chunk "c", line feed, "d" yields "abc" and leaves "d".
  for (size_t end; (end = buffer.find('\n', std::max(start, scanned_))) != std::string::npos;
       start = end + 1) {
    auto found = parseStreamEvent(std::string_view(buffer).substr(start, end - start));
    lines.insert(lines.end(), std::make_move_iterator(found.begin()),
                 std::make_move_iterator(found.end()));
  }
  buffer.erase(0, start);
  scanned_ = buffer.size();
  // Complete lines are gone by now, so the limit applies to the unfinished rest alone.
  if (buffer.size() > lineLimit)
    throw MeetingLiveError::helper(oversizedText);
  return lines;
}

std::vector<std::string> MeetingJobRunnerStream::finish() {
  std::vector<std::string> lines;
  if (isJSON && !buffer.empty())
    lines = parseStreamEvent(buffer);
  buffer.clear();
  scanned_ = 0;
  return lines;
}

std::vector<std::string> MeetingJobRunnerStream::parseStreamEvent(std::string_view line) {
  auto event = parseJson(line);
  if (!event || !event->is_object())
    return {};
  auto type = event->find("type");
  if (type == event->end() || !type->is_string())
    return {};
  if (*type == "result") {
    auto text = event->find("result");
    result = text != event->end() && text->is_string()
                 ? std::optional<std::string>(
                       Graphemes::prefix(text->get_ref<const std::string&>(), resultLimit))
                 : std::nullopt;
    auto flag = event->find("is_error");
    auto subtype = event->find("subtype");
    // A true "is_error" decides; otherwise a subtype other than "success" means an error, and a
    // missing one does not.
    if (flag != event->end() && flag->is_boolean() && flag->get<bool>())
      isError = true;
    else
      isError = subtype != event->end() && subtype->is_string() && *subtype != "success";
    hasResult = true;
    return {};
  }
  if (*type != "assistant")
    return {};
  auto message = event->find("message");
  if (message == event->end() || !message->is_object())
    return {};
  auto content = message->find("content");
  if (content == message->end() || !content->is_array())
    return {};
  std::vector<std::string> lines;
  for (const auto& item : *content) {
    if (!item.is_object() || item.value("type", nlohmann::json()) != "text")
      continue;
    auto text = item.find("text");
    if (text == item.end() || !text->is_string())
      continue;
    for (auto piece : TextLines::split(text->get_ref<const std::string&>()))
      if (!piece.empty())
        lines.emplace_back(piece);
  }
  return lastLines(std::move(lines));
}

} // namespace orv
