#pragma once

#include "app/dictation/styler/OnDeviceStyleModel.h"
#include "app/dictation/styler/WithTimeout.h"

#include <memory>
#include <string>

namespace orv::OnDeviceStyler {

// The model call of a rewrite as work for the time budget race: free text for the plain shape,
// else a structured answer turned into its text for the dictation the model was given. The
// model's errors pass through unchanged.
TimedWork<std::string> modelCall(std::shared_ptr<OnDeviceStyleModel> model, OutputShape shape,
                                 std::string instructions, std::string prompt,
                                 long maximumResponseTokens, std::string dictation);

} // namespace orv::OnDeviceStyler
