#pragma once

#include "base/Clock.h"
#include "server/BackendApi.h"
#include "server/BackendStore.h"
#include "server/LanguageModel.h"

namespace orv {

// Work that needs a language model: enhancement, follow-up actions and the four meeting
// analysis calls. Without a model (or when it fails) the replies are well formed and carry the
// text unchanged or no operations.
class AssistEndpoints {
public:
  static void install(BackendApi& api, BackendStore& store, const Clock& clock,
                      LanguageModel* model);
};

} // namespace orv
