#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The reader of one Claude Code run's standard output: one JSON event per line
// ("stream-json"), or plain text when the tool cannot print events. It turns the events into
// progress lines and keeps the final answer.
class MeetingJobRunnerStream {
public:
  explicit MeetingJobRunnerStream(bool isJSON) : isJSON(isJSON) {}

  // The progress lines of the lines this chunk completes. Throws MeetingLiveError::helper
  // (oversizedText) when an unfinished line grows past the limit.
  std::vector<std::string> feed(std::string_view chunk);
  // The progress lines of an unfinished last line; empties the buffer.
  std::vector<std::string> finish();
  // Reads one line; what is not a JSON object is skipped.
  std::vector<std::string> parseStreamEvent(std::string_view line);

  std::string buffer;
  const bool isJSON;
  std::optional<std::string> result;
  bool isError = false;
  bool hasResult = false;

  static constexpr size_t lineLimit = 4'000'000;
  static constexpr size_t resultLimit = 2000; // characters
  static constexpr size_t lineCount = 50;
  static constexpr size_t lineLength = 200; // characters
  static constexpr const char* oversizedText = "Claude Code returned an oversized progress event.";

  // The last `lineCount` of `lines`, each cut to `lineLength` characters.
  static std::vector<std::string> lastLines(std::vector<std::string> lines);

private:
  size_t scanned_ = 0; // bytes of `buffer` known to hold no line feed
};

} // namespace orv
