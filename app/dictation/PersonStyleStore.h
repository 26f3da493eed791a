#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/PersonStyle.h"
#include "base/SettingsStore.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The person styles and their links to destinations. This holds the styles in memory and reads
// the links from the settings; learning and storing styles is added by the styles work.
class PersonStyleStore {
public:
  static constexpr const char* linksKey = "personStyleForApp.v1";

  static PersonStyleStore& shared(); // on the standard settings store

  explicit PersonStyleStore(SettingsStore& defaults);

  void setStyles(std::vector<PersonStyle> styles);
  std::vector<PersonStyle> styles() const;

  // The style linked to a source's destination key, else to the id of the destination it matches.
  std::optional<PersonStyle> styleForContext(const std::optional<NoteSourceContext>& source) const;

private:
  SettingsStore& defaults_;
  mutable std::mutex mutex_;
  std::vector<PersonStyle> styles_;
};

// The canonical upper-case form of a UUID text; none when it is not one.
std::optional<std::string> canonicalUUID(const std::string& text);

} // namespace orv
