/*
 * Answers five on-by-default switches by handing each one's key to a single helper, which asks the
 * store again at every call and keeps nothing.
 */
#include "app/dictation/capture/TakeSettings.h"

namespace orv {
namespace {

bool onUnlessStoredFalse(const SettingsStore& store, const std::string& key) {
  if (!store.object(key)) // neither stored nor registered
    return true;
  // Something is held under the key here, so a value without a Boolean reading gives false, not
  // the default true.
  return store.boolean(key).value_or(false);
}

} // namespace

bool isDictationSoundsEnabled(const SettingsStore& store) {
  return onUnlessStoredFalse(store, "dictationSoundsEnabled");
}

bool isAutoCopyEnabled(const SettingsStore& store) {
  return onUnlessStoredFalse(store, "autoCopyEnabled");
}

bool isAutoPasteEnabled(const SettingsStore& store) {
  return onUnlessStoredFalse(store, "autoPasteEnabled");
}

bool isInstantDictationEnabled(const SettingsStore& store) {
  return onUnlessStoredFalse(store, "instantDictationEnabled");
}

bool isCmdFnFollowUpsEnabled(const SettingsStore& store) {
  return onUnlessStoredFalse(store, "cmdFnFollowUpsEnabled");
}

} // namespace orv
