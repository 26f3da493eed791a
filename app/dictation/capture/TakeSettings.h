#pragma once

#include "base/SettingsStore.h"

namespace orv {

// Take settings that default to on: each reads the store at every call; an absent key reads
// true, a stored value reads as the store converts it to a Boolean.
bool isDictationSoundsEnabled(const SettingsStore& store = SettingsStore::standard());
bool isAutoCopyEnabled(const SettingsStore& store = SettingsStore::standard());
bool isAutoPasteEnabled(const SettingsStore& store = SettingsStore::standard());
bool isInstantDictationEnabled(const SettingsStore& store = SettingsStore::standard());
bool isCmdFnFollowUpsEnabled(const SettingsStore& store = SettingsStore::standard());

} // namespace orv
