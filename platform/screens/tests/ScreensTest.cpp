#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv {
namespace {

TEST(Screens, TheVirtualNotchIsTheTopPanelOr32) {
  // Bottom-up: a 1080-high screen whose work area stops 27 below the top.
  EXPECT_EQ(Screens::virtualNotchInset({0, 0, 1920, 1080}, {0, 0, 1920, 1053}), 27);
  EXPECT_EQ(Screens::virtualNotchInset({0, 0, 1920, 1080}, {0, 0, 1920, 1080}), 32);
  // A bottom panel only: no gap at the top.
  EXPECT_EQ(Screens::virtualNotchInset({0, 0, 1920, 1080}, {0, 40, 1920, 1040}), 32);
}

TEST(Screens, MainScreenAndTheScreenUnderThePointer) {
  ScriptedScreens screens;
  int changes = 0;
  screens.changed.connect([&] { ++changes; });
  EXPECT_FALSE(screens.mainScreen());
  EXPECT_FALSE(screens.screenUnderPointer());
  screens.setScreens({ScriptedScreens::make(0, 0, 1920, 1080, 32, 1),
                      ScriptedScreens::make(1920, 0, 1280, 1024, 0, 2)});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(screens.mainScreen()->displayID, 1u);
  screens.setPointer({1919.5, 10});
  EXPECT_EQ(screens.screenUnderPointer()->displayID, 1u);
  screens.setPointer({1920, 10});
  EXPECT_EQ(screens.screenUnderPointer()->displayID, 2u);
  screens.setPointer({5000, 10});
  EXPECT_FALSE(screens.screenUnderPointer());
  EXPECT_EQ(changes, 1); // moving the pointer is not a screen change
}

TEST(ReduceMotion, OffWithoutTheGnomeKeyAndInjectable) {
  // No schemas anywhere: the key is absent, so reduce motion is off.
  ::setenv("XDG_DATA_DIRS", "/nonexistent", 1);
  ::setenv("GSETTINGS_SCHEMA_DIR", "/nonexistent", 1);
  EXPECT_FALSE(ReduceMotion::readGnome());
  EXPECT_FALSE(ReduceMotion::isOn());
  ReduceMotion::setReader([] { return true; });
  EXPECT_TRUE(ReduceMotion::isOn());
  ReduceMotion::setReader(nullptr);
  EXPECT_FALSE(ReduceMotion::isOn());
}

} // namespace
} // namespace orv
