/*
 * Reads and writes the reply's word list under the one key "words", which decoding requires.
 */
#include "app/backend/DictionaryResponse.h"

namespace orv {

DictionaryResponse DictionaryResponse::decode(const JsonReader& r) {
  DictionaryResponse v;
  v.words = r.required<std::vector<std::string>>("words");
  return v;
}

void DictionaryResponse::encode(JsonWriter& w) const {
  w.put("words", words);
}

} // namespace orv
