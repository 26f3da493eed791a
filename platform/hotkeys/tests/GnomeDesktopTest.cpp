#include "platform/hotkeys/GnomeDesktop.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(GnomeDesktop, ReadsVersionsAndAcceleratorsAsTheShellWritesThem) {
  EXPECT_EQ(GnomeDesktop::majorOf("43.9"), 43);
  EXPECT_EQ(GnomeDesktop::majorOf("48.alpha"), 48);
  EXPECT_EQ(GnomeDesktop::majorOf(""), std::nullopt);
  EXPECT_EQ(GnomeDesktop::majorOf("shell"), std::nullopt);

  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Control><Alt>d"), "Ctrl+Alt+D");
  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Primary><Shift>F5"), "Ctrl+Shift+F5");
  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Super>space"), "Super+space");
  EXPECT_EQ(GnomeDesktop::readableAccelerator("disabled"), "");
  EXPECT_EQ(GnomeDesktop::readableAccelerator(""), "");
  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Control"), "");
}

} // namespace
} // namespace orv
