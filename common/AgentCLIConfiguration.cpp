/*
 * Converts the agent tool settings to and from a JSON object, with the bookmark's raw bytes
 * carried as Base64 text.
 */
#include "common/AgentCLIConfiguration.h"

#include "base/Crypto.h"

namespace orv {

AgentCLIConfiguration AgentCLIConfiguration::decode(const JsonReader& r) {
  AgentCLIConfiguration v;
  v.executablePath = r.required<std::string>("executablePath");
  if (auto bookmark = r.optional<std::string>("executableBookmark")) {
    v.executableBookmark = Crypto::fromBase64(*bookmark);
    // Text that does not decode is reported, not treated as absent; the second reader is built on
    // the value so that the error names this key's path.
    if (!v.executableBookmark)
      JsonReader(*r.find("executableBookmark"), r.pathTo("executableBookmark"))
          .dataCorrupted("Encountered Data is not valid Base64.");
  }
  v.model = r.required<std::string>("model");
  v.argumentsJSON = r.required<std::string>("argumentsJSON");
  return v;
}

void AgentCLIConfiguration::encode(JsonWriter& w) const {
  w.put("executablePath", executablePath);
  if (executableBookmark)
    w.put("executableBookmark", Crypto::base64(*executableBookmark));
  w.put("model", model);
  w.put("argumentsJSON", argumentsJSON);
}

} // namespace orv
