#pragma once

#include <filesystem>
#include <string>

namespace orv::testing {

// The small text files a desktop harness writes for its session (bus configurations, service
// files, scripts) and the logs it reads back for failure messages.
struct SessionFiles {
  // The whole file; empty when it cannot be read.
  static std::string readText(const std::filesystem::path& path);
  // Replaces the file with `text`; false when it could not be written.
  static bool writeText(const std::filesystem::path& path, const std::string& text);
};

} // namespace orv::testing
