/*
 * Feeds fixed strings to three static GnomeDesktop functions and checks what they make of shell
 * versions, accelerators and shortcut commands, refused input included.
 */
#include "platform/hotkeys/GnomeDesktop.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(GnomeDesktop, ReadsVersionsAndAcceleratorsAsTheShellWritesThem) {
  // Only the leading number counts, so a pre-release such as 48.alpha still gives 48; text without
  // one gives nullopt, not 0.
  EXPECT_EQ(GnomeDesktop::majorOf("43.9"), 43);
  EXPECT_EQ(GnomeDesktop::majorOf("48.alpha"), 48);
  EXPECT_EQ(GnomeDesktop::majorOf(""), std::nullopt);
  EXPECT_EQ(GnomeDesktop::majorOf("shell"), std::nullopt);

  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Control><Alt>d"), "Ctrl+Alt+D");
  // Primary reads as Ctrl just as Control does, and a single letter is shown in upper case while a
  // key name such as space stays as written.
  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Primary><Shift>F5"), "Ctrl+Shift+F5");
  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Super>space"), "Super+space");
  EXPECT_EQ(GnomeDesktop::readableAccelerator("disabled"), "");
  EXPECT_EQ(GnomeDesktop::readableAccelerator(""), "");
  // A modifier whose bracket never closes makes the whole text unreadable.
  EXPECT_EQ(GnomeDesktop::readableAccelerator("<Control"), "");
}

// The custom shortcut the README gives, the slower form a user may have bound before, and
// either by a full path; nothing that merely starts alike.
TEST(GnomeDesktop, KnowsOrvindlesHandsFreeCommandInEachForm) {
  for (const char* command : {"orvindle-key hands-free", "orvindle --key hands-free",
                              "/home/wren/.local/bin/orvindle-key hands-free",
                              "/opt/o/orvindle --key hands-free", "orvindle-key  hands-free"})
    EXPECT_TRUE(GnomeDesktop::isHandsFreeCommand(command)) << command;
  // The command must match as a whole: an extra letter before or after the program's name, or
  // anything after hands-free, refuses it.
  for (const char* command :
       {"", "orvindle", "orvindle-key", "orvindle-key press dictation", "orvindle --key",
        "orvindle --key press dictation", "orvindle-keys hands-free", "xorvindle-key hands-free",
        "orvindle-key hands-free; rm -rf ~", "orvindle hands-free"})
    EXPECT_FALSE(GnomeDesktop::isHandsFreeCommand(command)) << command;
}

} // namespace
} // namespace orv
