/*
 * Finds the writing style linked to the place a note comes from. The source becomes a destination
 * key, the settings map that key to a style id, and the id is looked up among the styles held in
 * memory. The mutex guards the style list alone; links are read from the settings on each lookup.
 */
#include "app/dictation/PersonStyleStore.h"

#include "app/dictation/AppStyleGuide.h"
#include "app/dictation/DestinationKey.h"

#include <cctype>

namespace orv {

// Hyphens must stand at exactly positions 8, 13, 18 and 23, with hex digits everywhere else.
std::optional<std::string> canonicalUUID(const std::string& text) {
  if (text.size() != 36)
    return std::nullopt;
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (out[i] == '-'))
      return std::nullopt;
    if (!dash) {
      if (!std::isxdigit(static_cast<unsigned char>(out[i])))
        return std::nullopt;
      out[i] = char(std::toupper(static_cast<unsigned char>(out[i])));
    }
  }
  return out;
}

PersonStyleStore& PersonStyleStore::shared() {
  static PersonStyleStore store(SettingsStore::standard());
  return store;
}

PersonStyleStore::PersonStyleStore(SettingsStore& defaults) : defaults_(defaults) {}

void PersonStyleStore::setStyles(std::vector<PersonStyle> styles) {
  std::lock_guard lock(mutex_);
  styles_ = std::move(styles);
}

std::vector<PersonStyle> PersonStyleStore::styles() const {
  std::lock_guard lock(mutex_);
  return styles_;
}

std::optional<PersonStyle>
PersonStyleStore::styleForContext(const std::optional<NoteSourceContext>& source) const {
  if (!source)
    return std::nullopt;
  std::string key = destinationKey(source->bundleIdentifier, source->host);
  if (key.empty())
    return std::nullopt;
  auto links = defaults_.dictionary(linksKey);
  if (!links)
    return std::nullopt;
  const nlohmann::json* entry = nullptr;
  // A link for the exact key wins. The matching destination's id is tried when the key has no
  // entry, not when its entry is unusable.
  if (auto it = links->entries.find(key); it != links->entries.end())
    entry = &*it;
  else if (auto d = AppStyleGuide::destination(key, defaults_))
    if (auto it2 = links->entries.find(d->id); it2 != links->entries.end())
      entry = &*it2;
  if (!entry || !entry->is_string())
    return std::nullopt;
  auto id = canonicalUUID(entry->get<std::string>());
  if (!id)
    return std::nullopt;
  std::lock_guard lock(mutex_);
  // Both ids are compared in canonical form, so a difference in letter case does not break a link.
  for (const auto& style : styles_)
    if (canonicalUUID(style.id) == id)
      return style;
  return std::nullopt;
}

} // namespace orv
