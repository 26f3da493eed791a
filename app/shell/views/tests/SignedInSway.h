#pragma once

#include "app/shell/views/tests/SignedUpBackend.h"
#include "app/shell/views/tests/SpokenMicrophone.h"
#include "app/testkit/HeadlessSway.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::testing {

// The set-up of the tests that run the real application on a headless sway with the README's
// own binding lines: a real backend with a signed-up, onboarded account whose token is in the
// application's keyring, `orvindle` (with its services, and `orvindle-key` where asked) on the
// PATH sway runs its bindings with, as after an installation, and a private sound server for the
// microphone, silent or playing a spoken sentence. The application's windows go to XWayland.
class SignedInSway : public ::testing::Test {
protected:
  struct Options {
    // The microphone plays speech (SpokenMicrophone); else it is a silent source, so each take
    // ends as "No speech in take".
    bool spoken = false;
    bool keyCommand = false; // `orvindle-key` on the PATH too
  };

  // Call from SetUp under ASSERT_NO_FATAL_FAILURE; skips where sway cannot run.
  void startSway(Options options);

  // What the application, and each program that talks to it, starts with.
  std::map<std::string, std::string> appEnvironment() const;
  // Presses keys and waits for `line` in the application's log after them.
  bool keysUntil(HeadlessSway::Child& app, const std::vector<std::string>& keys,
                 const std::string& line);

  orv::test::TempFolder folder_;
  SignedUpBackend backend_;
  std::unique_ptr<HeadlessSway> sway_;
  std::filesystem::path home_;
  std::string pathForSway_;
  // The microphone: the spoken one, or a silent one.
  SpokenMicrophone spoken_;
  std::unique_ptr<PrivatePulseServer> quiet_;
  std::unique_ptr<HeadlessSway::Child> speaker_;
};

} // namespace orv::testing
