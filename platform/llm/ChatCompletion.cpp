/*
 * Converts a chat-completion reply between JSON and nested structs, each level's decode calling
 * the next through `required`, from choices down to the message's content.
 */
#include "platform/llm/ChatCompletion.h"

namespace orv {

ChatCompletion::Message ChatCompletion::Message::decode(const JsonReader& object) {
  return {object.required<std::string>("content")};
}

void ChatCompletion::Message::encode(JsonWriter& object) const {
  object.put("content", content);
}

ChatCompletion::Choice ChatCompletion::Choice::decode(const JsonReader& object) {
  return {object.required<Message>("message")};
}

void ChatCompletion::Choice::encode(JsonWriter& object) const {
  object.put("message", message);
}

ChatCompletion ChatCompletion::decode(const JsonReader& object) {
  ChatCompletion reply{object.required<std::vector<Choice>>("choices")};
  // The list must not be empty, since completionOf takes choices.front() unchecked; {"choices":[]}
  // ends there as malformedReply.
  if (reply.choices.empty())
    object.fail("A chat completion without choices.");
  return reply;
}

void ChatCompletion::encode(JsonWriter& object) const {
  object.put("choices", choices);
}

} // namespace orv
