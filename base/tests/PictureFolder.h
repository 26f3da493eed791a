#pragma once

#include "base/tests/BuildFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace orv::testing {

// Where a test keeps the pictures it draws for a person to look at: the folder that
// ORV_TEST_PICTURES names, else "test-pictures" in the build folder; never the current folder,
// which is the checkout when a test program is started by hand. Made when missing.
inline std::filesystem::path pictureFolder(std::string_view name) {
  const char* chosen = std::getenv("ORV_TEST_PICTURES");
  const std::filesystem::path root =
      chosen && *chosen ? std::filesystem::path(chosen) : buildFolder() / "test-pictures";
  auto folder = root / name;
  std::filesystem::create_directories(folder);
  return folder;
}

} // namespace orv::testing
