#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The part of a chat-completion reply the client reads: the first choice's message text.
struct ChatCompletion {
  struct Message {
    std::string content;
    static constexpr std::string_view jsonTypeName = "Message";
    static Message decode(const JsonReader& object);
    void encode(JsonWriter& object) const;
  };
  struct Choice {
    Message message;
    static constexpr std::string_view jsonTypeName = "Choice";
    static Choice decode(const JsonReader& object);
    void encode(JsonWriter& object) const;
  };
  std::vector<Choice> choices; // at least one

  static constexpr std::string_view jsonTypeName = "ChatCompletion";
  static ChatCompletion decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
