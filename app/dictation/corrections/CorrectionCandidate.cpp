/*
 * Converts a correction candidate to and from its JSON object. Decoding reads the fields through
 * the reader and passes dates and variant counts to the two local helpers, and encoding mirrors it
 * key by key. Both directions measure dates from the same reference date, so a change to it would
 * shift every stored date.
 */
#include "app/dictation/corrections/CorrectionCandidate.h"

#include "base/JsonCoding.h"

namespace orv {

namespace {

WallTime candidateDate(const JsonReader& object, std::string_view key) {
  // Seconds are read as a double, so fractions survive down to the tick of the wall clock type.
  double secs = object.required<double>(key);
  return CorrectionCandidate::referenceDate() +
         std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(secs));
}

double candidateSeconds(WallTime date) {
  return std::chrono::duration<double>(date - CorrectionCandidate::referenceDate()).count();
}

// An object whose values are whole numbers; absent or null gives an empty map.
std::map<std::string, int64_t> candidateVariants(const JsonReader& object) {
  std::map<std::string, int64_t> out;
  const auto* value = object.find("wrongVariants");
  // This test comes before expectObject, so a null counts as absent and doesn't reach the type
  // check.
  if (!value || value->is_null())
    return out;
  JsonReader variants(*value, object.pathTo("wrongVariants"));
  variants.expectObject("Dictionary");
  for (const auto& [key, _] : value->items())
    out[key] = variants.required<int64_t>(key);
  return out;
}

} // namespace

WallTime CorrectionCandidate::referenceDate() {
  // 31 years with 8 leap days are 11,323 days after the 1970 epoch, and 11,323 times 86,400 is
  // 978,307,200 seconds.
  return WallTime(std::chrono::seconds(978'307'200));
}

CorrectionCandidate CorrectionCandidate::decode(const JsonReader& r) {
  CorrectionCandidate c;
  c.wrongWord = r.required<std::string>("wrongWord");
  c.correctWord = r.required<std::string>("correctWord");
  c.occurrenceCount = r.required<int64_t>("occurrenceCount");
  c.wrongVariants = candidateVariants(r);
  c.firstSeenAt = candidateDate(r, "firstSeenAt");
  c.lastSeenAt = candidateDate(r, "lastSeenAt");
  c.promoted = r.optionalOr<bool>("promoted", false);
  c.declined = r.optionalOr<bool>("declined", false);
  return c;
}

void CorrectionCandidate::encode(JsonWriter& w) const {
  w.put("wrongWord", wrongWord);
  w.put("correctWord", correctWord);
  w.put("occurrenceCount", occurrenceCount);
  // Starts as an explicit object so that an empty map is written as {} and not as null.
  auto variants = nlohmann::json::object();
  for (const auto& [word, count] : wrongVariants)
    variants[word] = count;
  w.json()["wrongVariants"] = std::move(variants);
  w.put("firstSeenAt", candidateSeconds(firstSeenAt));
  w.put("lastSeenAt", candidateSeconds(lastSeenAt));
  w.put("promoted", promoted);
  w.put("declined", declined);
}

} // namespace orv
