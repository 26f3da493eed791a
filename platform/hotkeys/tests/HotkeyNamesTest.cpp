#include "platform/hotkeys/HotkeyNames.h"

#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace orv {
namespace {

class HotkeyNamesTest : public ::testing::Test {
protected:
  HotkeyNamesTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orv-hotkey-names-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    settings_ = std::make_unique<SettingsStore>(folder_ / "settings.json");
  }
  ~HotkeyNamesTest() override {
    HotkeyNames::setMonitorFnKey({}, {});
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
  std::unique_ptr<SettingsStore> settings_;
};

TEST_F(HotkeyNamesTest, KeySymsReadAsTheirKeys) {
  struct Case {
    const char* keySym;
    const char* name;
  };
  for (const Case& c :
       {Case{"XF86Fn", "Fn"}, Case{"Control_R", "Right Ctrl"}, Case{"Alt_R", "Right Alt"},
        Case{"ISO_Level3_Shift", "AltGr"}, Case{"Super_L", "Left Super"},
        Case{"Caps_Lock", "Caps Lock"}, Case{"F13", "F13"}, Case{"XF86Launch5", "Launch5"},
        Case{"Mode_switch", "Mode switch"}, Case{"Kana_R", "Right Kana"}})
    EXPECT_EQ(HotkeyNames::displayName(c.keySym), c.name) << c.keySym;
}

TEST_F(HotkeyNamesTest, TheFnKeyIsTheSettingThenTheMonitorsChoiceThenRightCtrl) {
  const HotkeyNames keys(*settings_);
  // Nothing set and no monitor: the key the monitor falls back to.
  EXPECT_EQ(keys.fn(), "Right Ctrl");
  EXPECT_FALSE(keys.fnIsFnKey());
  // The monitor found the keyboard's Fn key for the unset setting.
  HotkeyNames::setMonitorFnKey("", "XF86Fn");
  EXPECT_EQ(keys.fn(), "Fn");
  EXPECT_TRUE(keys.fnIsFnKey());
  // A setting written after the monitor started is shown at once.
  settings_->set("hotkeyFnKey", std::string("Alt_R"));
  EXPECT_EQ(keys.fn(), "Right Alt");
  // The monitor started with a key the keyboard lacks and took Right Ctrl instead.
  HotkeyNames::setMonitorFnKey("Alt_R", "Control_R");
  EXPECT_EQ(keys.fn(), "Right Ctrl");
  // No monitor running: the setting alone.
  HotkeyNames::setMonitorFnKey({}, {});
  EXPECT_EQ(keys.fn(), "Right Alt");
  EXPECT_EQ(keys.fnKeySym(), "Alt_R");
}

TEST_F(HotkeyNamesTest, ChordKeysAreTheLinuxOnes) {
  const HotkeyNames keys(*settings_);
  EXPECT_EQ(keys.command(), "Super");
  EXPECT_EQ(keys.option(), "Alt");
  EXPECT_EQ(keys.control(), "Ctrl");
  EXPECT_EQ(keys.paste(), "Ctrl+V");
}

} // namespace
} // namespace orv
