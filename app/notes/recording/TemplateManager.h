#pragma once

#include "app/notes/recording/NoteTemplate.h"
#include "base/Signal.h"

#include <vector>

namespace orv {

class SettingsStore;

// The user's note templates, read once from the data value "noteTemplates" (a JSON array of
// templates) and never written: nothing in the application makes or edits templates. A value
// that is absent, not bytes, or does not decode as a whole gives no templates, silently.
// Used on the main thread.
class TemplateManager {
public:
  static constexpr const char* storageKey = "noteTemplates";

  // The process-wide manager over the standard settings, created and loaded on first use.
  static TemplateManager& shared();

  // Loads at once from `settings`.
  explicit TemplateManager(const SettingsStore& settings);

  // Newest first by `createdAt`; equal dates keep their stored order.
  const std::vector<NoteTemplate>& templates() const { return templates_; }
  // Told when `templates` is replaced.
  Signal<> templatesChanged;

  void loadTemplates();

private:
  const SettingsStore& settings_;
  std::vector<NoteTemplate> templates_;
};

} // namespace orv
