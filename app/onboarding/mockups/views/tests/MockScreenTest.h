#pragma once

#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/testkit/XvfbSession.h"
#include "platform/screens/ReduceMotion.h"

#include <gtest/gtest.h>

namespace orv {

// The mock screens' tests: a private X server, the pinned test fonts and motion on, whatever
// the machine's own setting.
class MockScreenTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  void SetUp() override {
    ReduceMotion::setReader([] { return false; });
  }
  void TearDown() override {
    ReduceMotion::setReader([] { return false; });
  }
};

} // namespace orv
