/*
 * Maps a style's measured traits to and from one JSON object, with the same eight keys in both
 * directions.
 */
#include "app/notes/StyleFingerprint.h"

namespace orv {

StyleFingerprint StyleFingerprint::decode(const JsonReader& r) {
  StyleFingerprint v;
  v.avgSentenceLength = r.required<double>("avgSentenceLength");
  v.formalityScore = r.required<double>("formalityScore");
  v.vocabularyLevel = r.required<double>("vocabularyLevel");
  v.prefersBullets = r.required<bool>("prefersBullets");
  // The two patterns are the only keys read as optional. A new key read as required would turn
  // away the styles stored before it, and one fingerprint that fails makes WritingStyleService
  // load none of the list.
  v.greetingPattern = r.optional<std::string>("greetingPattern");
  v.closingPattern = r.optional<std::string>("closingPattern");
  v.toneMarkers = r.required<std::vector<std::string>>("toneMarkers");
  v.promptDescription = r.required<std::string>("promptDescription");
  return v;
}

void StyleFingerprint::encode(JsonWriter& w) const {
  w.put("avgSentenceLength", avgSentenceLength);
  w.put("formalityScore", formalityScore);
  w.put("vocabularyLevel", vocabularyLevel);
  w.put("prefersBullets", prefersBullets);
  w.put("greetingPattern", greetingPattern);
  w.put("closingPattern", closingPattern);
  w.put("toneMarkers", toneMarkers);
  w.put("promptDescription", promptDescription);
}

} // namespace orv
