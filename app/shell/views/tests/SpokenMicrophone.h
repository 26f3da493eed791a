#pragma once

#include "platform/audio/tests/AudioTestSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orv::testing {

// The microphone of a take through the real application on a headless desktop: a private
// sound server whose default source, "speech", plays a spoken sentence over and over at the
// clock's pace once the `speaker` command runs. The caller spawns it on its desktop, so that it
// ends with the session.
struct SpokenMicrophone {
  std::unique_ptr<PrivatePulseServer> pulse;
  std::filesystem::path fifo, wav, raw;
  std::vector<std::string> speaker;

  // Starts the server with its pipe in `folder` and writes the sentence's wav there; a failure
  // is the test's (call it under ASSERT_NO_FATAL_FAILURE).
  void start(const std::filesystem::path& folder);
};

} // namespace orv::testing
