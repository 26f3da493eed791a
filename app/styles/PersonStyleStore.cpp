#include "app/styles/PersonStyleStore.h"

#include "base/CanonicalUUID.h"

namespace orv {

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
PersonStyleStore::styleForDestination(const std::string& key,
                                      const std::optional<std::string>& destinationId) const {
  if (key.empty())
    return std::nullopt;
  auto links = defaults_.dictionary(linksKey);
  if (!links)
    return std::nullopt;
  const nlohmann::json* entry = nullptr;
  if (auto it = links->entries.find(key); it != links->entries.end())
    entry = &*it;
  else if (destinationId)
    if (auto it2 = links->entries.find(*destinationId); it2 != links->entries.end())
      entry = &*it2;
  if (!entry || !entry->is_string())
    return std::nullopt;
  auto id = canonicalUUID(entry->get<std::string>());
  if (!id)
    return std::nullopt;
  std::lock_guard lock(mutex_);
  for (const auto& style : styles_)
    if (canonicalUUID(style.id) == id)
      return style;
  return std::nullopt;
}

} // namespace orv
