#pragma once

#include "base/SettingsStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace orv::test {

// A fresh folder per test under the system's temporary folder.
inline std::filesystem::path tempFolder(const std::string& tag) {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto p = std::filesystem::temp_directory_path() /
           ("orv-dictation-" + std::to_string(::getpid()) + "-" + tag + "-" +
            info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

// A settings store of its own for one test.
inline std::unique_ptr<SettingsStore> freshSettings() {
  return std::make_unique<SettingsStore>(tempFolder("settings") / "settings.json");
}

} // namespace orv::test
