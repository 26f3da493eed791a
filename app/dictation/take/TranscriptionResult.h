#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The text of one finished take.
struct TranscriptionResult {
  enum class TranscriptionSource { onDevice };

  std::string transcript; // phantom phrases stripped, corrections applied; empty when silent
  std::optional<std::string> enhancedText; // the tidy step's text, when it ran and answered
  std::optional<std::string> title;
  std::optional<int64_t> noteId; // always empty here
  TranscriptionSource source = TranscriptionSource::onDevice;
  bool operator==(const TranscriptionResult&) const = default;
};

} // namespace orv
