#pragma once

#include "server/BackendApi.h"
#include "server/BackendStore.h"

namespace orv {

// The user's own settings: profile image, custom dictionary, notification preferences.
class UserEndpoints {
public:
  static void install(BackendApi& api, BackendStore& store);

  static constexpr size_t maxDictionaryWords = 1000;
  static constexpr size_t maxWordBytes = 200;
};

} // namespace orv
