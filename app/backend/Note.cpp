/*
 * Answers questions about a note from its stored fields and maps it to and from JSON. The source
 * helpers work from the application's name and identifier, either of which may be absent, and each
 * has an answer for that case. Meeting detection tries the stored kind first and then searches the
 * text. Nothing here changes the note it is called on: filling in a source returns a copy.
 */
#include "app/backend/Note.h"

#include "app/backend/PocketType.h"
#include "base/TextFolding.h"
#include "base/TextTrimming.h"

#include <array>
#include <utility>

namespace orv {
namespace {
bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
} // namespace

std::string Note::sourceDisplayName() const {
  if (!sourceApp)
    return "Source unavailable";
  auto name = TextTrimming::trimmed(*sourceApp);
  return name.empty() ? "Source unavailable" : name;
}

bool Note::isMeetingTranscript() const {
  // Any other kind, or none, does not settle the question; the text is searched next.
  if (workflowType && fromRawValue<PocketType>(*workflowType) == PocketType::meeting)
    return true;
  // Only one text is searched: an enhanced text that is present, even an empty one, takes the
  // transcript's place.
  const std::string& text = enhancedText ? *enhancedText : transcript;
  // U+1F64B (person raising hand) and U+1F465 (busts in silhouette), each before a space.
  if (contains(text, "\xF0\x9F\x99\x8B ") && contains(text, "\xF0\x9F\x91\xA5 "))
    return true;
  // Both labels must occur, in any order and with exactly this case.
  return contains(text, "You:") && contains(text, "Them:");
}

Note Note::applyingSourceContext(const std::optional<NoteSourceContext>& context) const {
  if (!context)
    return *this;
  // The name alone decides: a note with an identifier but a blank name still takes the context's
  // application.
  if (sourceApp && !TextTrimming::isBlank(*sourceApp))
    return *this;
  Note copy = *this;
  // Name and identifier are replaced together so that they describe the same application; a
  // context without an identifier clears the note's old one.
  copy.sourceApp = context->appName;
  copy.sourceBundleId = context->bundleIdentifier;
  return copy;
}

bool Note::hasSourceApp() const {
  return !sourceBundleId.value_or("").empty() || !sourceApp.value_or("").empty();
}

std::string Note::sourceSymbolName() const {
  // The identifier is preferred to the name. The key is lowercased because the rules below are
  // lowercase and the search is exact: with no identifier, the name "Firefox" becomes "firefox"
  // and gives "globe".
  auto key = TextFolding::lowercased(sourceBundleId ? *sourceBundleId
                                     : sourceApp    ? *sourceApp
                                                    : std::string());
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> rules{{
      {"terminal", "terminal"},
      {"iterm", "terminal"},
      {"codex", "chevron.left.forwardslash.chevron.right"},
      {"safari", "globe"},
      {"chrome", "globe"},
      {"firefox", "globe"},
      {"browser", "globe"},
  }};
  // The first matching rule wins, so a key with both "terminal" and "browser" gets "terminal";
  // order matters when adding rules.
  for (const auto& [part, symbol] : rules)
    if (contains(key, part))
      return std::string(symbol);
  return key.empty() ? "questionmark.circle" : "app";
}

// The keys must stay the same as in encode, since cached notes are read back through here.
Note Note::decode(const JsonReader& r) {
  Note v;
  v.id = r.required<int64_t>("id");
  v.userId = r.required<int64_t>("user_id");
  v.title = r.required<std::string>("title");
  v.transcript = r.required<std::string>("transcript");
  v.enhancedText = r.optional<std::string>("enhanced_text");
  v.category = r.optional<std::string>("category");
  v.workflowType = r.optional<std::string>("workflow_type");
  v.createdAt = r.required<std::string>("created_at");
  v.updatedAt = r.optional<std::string>("updated_at");
  v.durationSeconds = r.optional<double>("duration_seconds");
  v.platform = r.optional<std::string>("platform");
  v.sourceApp = r.optional<std::string>("source_app");
  v.sourceBundleId = r.optional<std::string>("source_bundle_id");
  v.intentsJson = r.optional<IntentsExtractResponse>("intents_json");
  return v;
}

void Note::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("user_id", userId);
  w.put("title", title);
  w.put("transcript", transcript);
  w.put("enhanced_text", enhancedText);
  w.put("category", category);
  w.put("workflow_type", workflowType);
  w.put("created_at", createdAt);
  w.put("updated_at", updatedAt);
  w.put("duration_seconds", durationSeconds);
  w.put("platform", platform);
  w.put("source_app", sourceApp);
  w.put("source_bundle_id", sourceBundleId);
  w.put("intents_json", intentsJson);
}

} // namespace orv
