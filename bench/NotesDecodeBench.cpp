// Decoding the notes list reply: 5,000 notes, each carrying follow-up intents, read from the
// body text as the backend client does it (parse, then strict decode).
#include "app/backend/NotesResponse.h"
#include "base/StrictJson.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {
// Returns text rather than a json value, so that the timed loops start from characters, as with a
// reply off the network. Ids differ by note: note 7 carries "r7", "c7" and "e7".
std::string notesBody(int count) {
  using nlohmann::json;
  // An explicit array makes a count of 0 give {"notes":[]}; a default json would dump as null.
  json notes = json::array();
  for (int i = 0; i < count; ++i) {
    std::string id = std::to_string(i);
    // The brace depth decides the JSON shape: a list made up only of pairs that start with a
    // string becomes an object, and one more pair of braces around it makes an array holding that
    // object. Dropping a level would turn "reminders" from a list into a single object.
    json intents = {
        {"reminders",
         {{{"id", "r" + id},
           {"title", "Call the supplier"},
           {"dueAt", "2025-03-05T09:00:00Z"},
           {"leadMinutes", 15},
           {"confidence", "high"}}}},
        {"calendarEvents",
         {{{"id", "c" + id},
           {"title", "Design review"},
           {"startAt", "2025-03-06T14:00:00Z"},
           {"endAt", "2025-03-06T15:00:00Z"},
           {"attendees", {" Ada Lovelace ", "Grace Hopper", ""}},
           {"location", "Room 4"},
           {"ambiguityFlags", {"time_of_day"}}}}},
        {"emailDrafts",
         {{{"id", "e" + id},
           {"toName", " Grace "},
           {"toEmailHint", "grace@example.com"},
           {"subject", "Notes from today"},
           {"body", "Hi Grace, here are the notes from today's call."}}}},
        {"lowConfidenceWords", {"Orvindle"}},
    };
    // The intents go in as a nested object, not as a string of JSON, so the one parse of the body
    // covers them too.
    notes.push_back({{"id", i},
                     {"user_id", 7},
                     {"title", "Note " + id},
                     {"transcript", "so we agreed to move the review to Thursday and call the "
                                    "supplier first thing tomorrow"},
                     {"enhanced_text", "We agreed to move the review to Thursday."},
                     {"category", "work"},
                     {"workflow_type", "meeting"},
                     {"created_at", "2025-03-04T09:30:00.123Z"},
                     {"updated_at", "2025-03-04T10:00:00Z"},
                     {"duration_seconds", 61.5},
                     {"platform", "macos"},
                     {"source_app", "Mail"},
                     {"source_bundle_id", "com.apple.mail"},
                     {"intents_json", intents}});
  }
  return json{{"notes", notes}}.dump();
}

void decodeNotesResponse(benchmark::State& state) {
  // Built before the loop, so its cost stays out of the time.
  const std::string body = notesBody(int(state.range(0)));
  for (auto _ : state) {
    auto decoded = orv::decodeJson<orv::NotesResponse>(body);
    // A failed decode is reported as an error, so the time of an early refusal does not pass for a
    // full decode.
    if (!decoded)
      state.SkipWithError("the body did not decode");
    benchmark::DoNotOptimize(decoded);
  }
  // The total covers all rounds: 10 rounds over a body of 6,000,000 bytes count as 60,000,000.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
  state.counters["body_MB"] = double(body.size()) / 1e6;
}
BENCHMARK(decodeNotesResponse)->Arg(5000)->Unit(benchmark::kMillisecond);

// The JSON parse alone, to tell the parser's share from the strict decode's.
void parseNotesBody(benchmark::State& state) {
  const std::string body = notesBody(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(orv::parseJson(body));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
// Same count and unit as decodeNotesResponse, since the two times are only comparable over the
// same body.
BENCHMARK(parseNotesBody)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
