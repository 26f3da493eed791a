#pragma once

#include <filesystem>
#include <stdexcept>

namespace orv::testing {

// The build folder of the running test executable: the nearest folder above it that holds
// CMakeCache.txt. Found at run time rather than compiled in, so that the tests' objects do not
// depend on where the repository was cloned and a compile cache can share them between clones.
inline std::filesystem::path buildFolder() {
  namespace fs = std::filesystem;
  static const fs::path folder = [] {
    fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
    for (; dir.has_relative_path(); dir = dir.parent_path())
      if (fs::exists(dir / "CMakeCache.txt"))
        return dir;
    throw std::runtime_error("no build folder (CMakeCache.txt) above the test executable");
  }();
  return folder;
}

} // namespace orv::testing
