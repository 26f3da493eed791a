/*
 * Turns model output into typed values and gives nothing, or an empty list, for text that does not
 * fit. One reader unwraps the chat completion envelope; the other two read the answer text itself.
 */
#include "server/ModelAnswers.h"

#include "app/backend/ActionItem.h"
#include "base/StrictJson.h"
#include "base/TextTrimming.h"

namespace orv {

std::optional<std::string> ModelAnswers::chatContent(std::string_view body) {
  auto reply = parseJson(body);
  if (!reply || !reply->is_object())
    return std::nullopt;
  auto choices = reply->find("choices");
  if (choices == reply->end() || !choices->is_array() || choices->empty())
    return std::nullopt;
  const auto& first = choices->front();
  // For a choice that is not an object, end() plays the part of "not found", so the next test
  // covers both cases.
  auto message = first.is_object() ? first.find("message") : first.end();
  if (message == first.end() || !message->is_object())
    return std::nullopt;
  auto content = message->find("content");
  if (content == message->end() || !content->is_string())
    return std::nullopt;
  return content->get<std::string>();
}

std::optional<EnhancementResponse> ModelAnswers::enhancement(std::string_view answer) {
  auto decoded = decodeJson<EnhancementResponse>(answer);
  // A blank answer would wipe out the user's words: it is as unusable as no answer.
  if (!decoded || TextTrimming::isBlank(decoded->enhancedText))
    return std::nullopt;
  return std::move(*decoded.value);
}

std::vector<std::string> ModelAnswers::actionFields(std::string_view answer, int64_t noteId) {
  auto parsed = parseJsonOrDiscarded(answer);
  std::vector<std::string> out;
  // operator[] adds a null member when "actions" is missing, and the array test then refuses it.
  if (!parsed.is_object() || !parsed["actions"].is_array())
    return out;
  for (auto& item : parsed["actions"]) {
    if (!item.is_object())
      continue;
    // Whatever the model wrote for these two is overwritten before decoding, and both are erased
    // again below.
    item["id"] = 0;
    item["note_id"] = noteId;
    auto decoded = decodeJsonValue<ActionItem>(item);
    // A bad item costs only itself: three actions, one without a title, give two texts.
    if (!decoded || decoded->title.empty())
      continue;
    auto fields = toJson(*decoded);
    for (const char* key : {"id", "note_id", "note_title", "done_at", "dismissed_at", "created_at"})
      fields.erase(key);
    out.push_back(fields.dump());
  }
  return out;
}

} // namespace orv
