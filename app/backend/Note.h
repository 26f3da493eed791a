#pragma once

#include "app/backend/IntentsExtractResponse.h"
#include "app/backend/NoteSourceContext.h"
#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// One entry of the user's notes library as the backend stores it. Timestamps stay the text the
// backend sent. The notes cache stores notes in this same JSON form.
struct Note {
  int64_t id = 0;
  int64_t userId = 0;
  std::string title;
  std::string transcript;
  std::optional<std::string> enhancedText;
  std::optional<std::string> category;
  std::optional<std::string> workflowType; // a PocketType raw value; "meeting" for meetings
  std::string createdAt;
  std::optional<std::string> updatedAt;
  std::optional<double> durationSeconds;
  std::optional<std::string> platform;
  std::optional<std::string> sourceApp;
  std::optional<std::string> sourceBundleId;
  std::optional<IntentsExtractResponse> intentsJson; // a nested object on the wire

  // The trimmed source application, or "Source unavailable".
  std::string sourceDisplayName() const;
  // Kind "meeting", or a text (enhanced when present, else the transcript) with both speaker
  // markers or both "You:" and "Them:".
  bool isMeetingTranscript() const;
  // The note with the context's application filled in where the note has none.
  Note applyingSourceContext(const std::optional<NoteSourceContext>& context) const;
  // The symbol that stands for the note's source when no application icon can be shown.
  std::string sourceSymbolName() const;
  // The note names its source application (by identifier or name; absent counts as empty).
  bool hasSourceApp() const;

  static constexpr std::string_view jsonTypeName = "Note";
  static Note decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const Note&) const = default;
};

} // namespace orv
