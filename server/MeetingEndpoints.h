#pragma once

#include "server/BackendApi.h"
#include "server/LanguageModel.h"

namespace orv {

// The four live-meeting analysis calls under "/api/meetings/{session}/...". Without a model
// each answers with no operations (and the finalise call with the title it was given).
class MeetingEndpoints {
public:
  static void install(BackendApi& api, LanguageModel* model);
};

} // namespace orv
