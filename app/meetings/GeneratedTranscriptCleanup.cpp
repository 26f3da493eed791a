/*
 * Describes to the model the JSON object wanted for one slice of a finished call, and converts
 * between that object and the struct. The schemas of fixes, names and actions come from their own
 * types, so a change to one of those reaches the request through here. The same six keys appear in
 * schema, decode and encode and have to stay equal.
 */
#include "app/meetings/GeneratedTranscriptCleanup.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv {

nlohmann::ordered_json GeneratedTranscriptCleanup::schema() {
  using S = GeneratedSchema;
  return S::object(
      {{"fixes", S::list(GeneratedTranscriptFix::schema(),
                         "Clear speech-recognition mistakes only; empty if there are none")},
       {"names", S::list(GeneratedTranscriptName::schema(),
                         "People called by name or who introduced themselves; empty if unsure")},
       {"overview", S::text("One or two plain sentences on what this part of the call was about")},
       {"keyPoints", S::list(S::text(""), "The main points made, short sentences")},
       {"decisions", S::list(S::text(""), "Things finally agreed or decided")},
       {"actions",
        S::list(GeneratedTranscriptAction::schema(), "Things someone said they will do")}});
}

GeneratedTranscriptCleanup GeneratedTranscriptCleanup::decode(const JsonReader& object) {
  // Filled by position in declaration order. The key points and decisions are neighbouring lists
  // of strings, so the compiler would not notice if they were exchanged.
  return {object.required<std::vector<GeneratedTranscriptFix>>("fixes"),
          object.required<std::vector<GeneratedTranscriptName>>("names"),
          object.required<std::string>("overview"),
          object.required<std::vector<std::string>>("keyPoints"),
          object.required<std::vector<std::string>>("decisions"),
          object.required<std::vector<GeneratedTranscriptAction>>("actions")};
}

void GeneratedTranscriptCleanup::encode(JsonWriter& object) const {
  // Uses the keys decode asks for, with empty lists written too rather than skipped here.
  object.put("fixes", fixes);
  object.put("names", names);
  object.put("overview", overview);
  object.put("keyPoints", keyPoints);
  object.put("decisions", decisions);
  object.put("actions", actions);
}

} // namespace orv
