#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/styles/StyleExample.h"
#include "base/SettingsStore.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The user's own learnt writing style per application. So far it learns nothing: it holds no
// examples and no voice profile; learning and storing them is added by the styles work.
class PersonalStyleStore {
public:
  static constexpr const char* enabledKey = "personalStyleEnabled";
  static constexpr size_t voiceLength = 200;

  static PersonalStyleStore& shared(); // on the standard settings store
  explicit PersonalStyleStore(SettingsStore& defaults);

  // The key of a destination: its host (lower case, without "www."), else its bundle
  // identifier, else its trimmed lower-case name, else "unknown".
  static std::string appKey(const std::optional<NoteSourceContext>& source);
  // Up to `count` examples for the key (pasted samples also match "pasted").
  std::vector<StyleExample> examples(const std::string& appKey, size_t count) const;
  // True unless the setting is stored false.
  bool isEnabled() const;
  // The stored voice profile's text, if any.
  std::optional<std::string> voiceProfile() const;
  // The voice profile cut to 200 characters, else a summary of the key's examples; empty when
  // there is neither.
  std::string voiceSummary(const std::string& appKey) const;

private:
  SettingsStore& defaults_;
};

} // namespace orv
