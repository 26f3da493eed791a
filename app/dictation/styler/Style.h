#pragma once

#include "app/dictation/styler/CloudRewrite.h"
#include "app/dictation/styler/OnDeviceStyleModel.h"
#include "app/dictation/styler/StyleRuntime.h"
#include "app/dictation/text/StylerDraft.h"
#include "app/dictation/text/StylerRequest.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv::OnDeviceStyler {

// The model's budget for a request: 3 s for a coding-prompt destination, 2 s for an e-mail,
// else 1.2 s.
double defaultBudget(const Request& request);

// Rewrites one take for its destination with the on-device model inside a time budget, and
// always ends with something to paste: the model's guarded answer, rule-formatted text, the
// take's own text, or the cloud's rewrite when the model cannot serve the take (unavailable,
// too long, context window). Every way out other than a clean answer carries a reason tag.
// `done` runs once, with a draft or with CloudFailed when the cloud was needed and failed.
void style(const Request& request, std::shared_ptr<OnDeviceStyleModel> model,
           std::optional<double> budget, CloudRewrite cloud,
           std::function<void(Outcome<Draft>)> done,
           StyleRuntime runtime = StyleRuntime::standard());

} // namespace orv::OnDeviceStyler
