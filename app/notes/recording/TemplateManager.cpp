/*
 * Reads the stored templates, decodes and sorts them, then replaces the list and tells listeners.
 */
#include "app/notes/recording/TemplateManager.h"

#include "base/SettingsStore.h"

#include <algorithm>
#include <mutex>

namespace orv {

TemplateManager& TemplateManager::shared() {
  static std::once_flag once;
  static TemplateManager* manager = nullptr;
  // Never deleted, so references to it stay valid until the process ends.
  std::call_once(once, [] { manager = new TemplateManager(SettingsStore::standard()); });
  return *manager;
}

TemplateManager::TemplateManager(const SettingsStore& settings) : settings_(settings) {
  loadTemplates();
}

void TemplateManager::loadTemplates() {
  // A text stored under the key is not a data value: treated as absent.
  auto stored = settings_.bytes(storageKey);
  if (!stored)
    return;
  const auto& bytes = stored->data;
  auto decoded = decodeJson<std::vector<NoteTemplate>>(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Like a missing value, this leaves the current list in place and notifies no one.
  if (!decoded)
    return;
  // Stable, because equal dates must keep their stored order.
  std::stable_sort(decoded->begin(), decoded->end(),
                   [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
  templates_ = std::move(*decoded);
  templatesChanged.notify();
}

} // namespace orv
