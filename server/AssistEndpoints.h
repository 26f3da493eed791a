#pragma once

#include "base/Clock.h"
#include "server/BackendApi.h"
#include "server/BackendStore.h"
#include "server/LanguageModel.h"

namespace orv {

// Work that needs a language model: enhancement, follow-up actions and the four meeting
// analysis calls. Without a model (or when it fails) the replies are well formed and carry the
// text unchanged or no operations; only finding a note's follow-ups, which the user asks for
// and waits on, answers 422 with the reason when there is no model at all.
class AssistEndpoints {
public:
  static constexpr const char* noModelForActionsText =
      "Follow-ups cannot be found: the Orvindle server has no language model set up.";

  static void install(BackendApi& api, BackendStore& store, const Clock& clock,
                      LanguageModel* model);
};

} // namespace orv
