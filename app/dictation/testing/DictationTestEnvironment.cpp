// The standard settings store and the XDG folders of these tests live in a throwaway HOME.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
struct ThrowawayHome {
  ThrowawayHome() {
    auto home = std::filesystem::temp_directory_path() /
                ("orv-dictation-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
      auto path = std::string(var) == "HOME" ? home : home / var;
      ::setenv(var, path.c_str(), 1);
    }
  }
} throwawayHome;
} // namespace
