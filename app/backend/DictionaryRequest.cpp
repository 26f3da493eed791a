/*
 * Maps the word list to and from the one JSON member "words", which decoding requires.
 */
#include "app/backend/DictionaryRequest.h"

namespace orv {

DictionaryRequest DictionaryRequest::decode(const JsonReader& r) {
  DictionaryRequest v;
  v.words = r.required<std::vector<std::string>>("words");
  return v;
}

void DictionaryRequest::encode(JsonWriter& w) const {
  w.put("words", words);
}

} // namespace orv
