#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::testing {

// What may stand where the application expects one of its own files; each store's test puts
// every kind in place of its file and checks that the store starts and keeps what was there.
enum class FileDamage { huge, deep, linkToDevZero, fifo, folder, danglingLink, linkOutside };

inline std::vector<FileDamage> allFileDamages() {
  return {FileDamage::huge,   FileDamage::deep,         FileDamage::linkToDevZero, FileDamage::fifo,
          FileDamage::folder, FileDamage::danglingLink, FileDamage::linkOutside};
}

inline std::string fileDamageName(FileDamage damage) {
  switch (damage) {
  case FileDamage::huge:
    return "a 100 MB file of unclosed brackets";
  case FileDamage::deep:
    return "a 1 MB file of unclosed brackets";
  case FileDamage::linkToDevZero:
    return "a link to /dev/zero";
  case FileDamage::fifo:
    return "a FIFO";
  case FileDamage::folder:
    return "a folder";
  case FileDamage::danglingLink:
    return "a dangling link";
  case FileDamage::linkOutside:
    return "a link to a file in another folder";
  }
  return "?";
}

// Puts `damage` at `path` (its folder is made); false when it could not be made.
inline bool makeDamagedFile(const std::filesystem::path& path, FileDamage damage) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  fs::remove_all(path, error);
  switch (damage) {
  case FileDamage::huge: {
    // Brackets at its start, then a sparse tail: 100 MB without writing them all.
    std::ofstream(path, std::ios::binary) << std::string(1 << 20, '[');
    return ::truncate(path.c_str(), 100 << 20) == 0;
  }
  case FileDamage::deep:
    return bool(std::ofstream(path, std::ios::binary) << std::string(1 << 20, '['));
  case FileDamage::linkToDevZero:
    fs::create_symlink("/dev/zero", path, error);
    return !error;
  case FileDamage::fifo:
    return ::mkfifo(path.c_str(), 0600) == 0;
  case FileDamage::folder:
    return fs::create_directory(path, error);
  case FileDamage::danglingLink:
    fs::create_symlink(path.parent_path() / "nothing-here", path, error);
    return !error;
  case FileDamage::linkOutside: {
    const fs::path elsewhere =
        path.parent_path().parent_path() / (path.filename().string() + ".elsewhere");
    std::ofstream(elsewhere, std::ios::binary) << "{}";
    fs::create_symlink(elsewhere, path, error);
    return !error;
  }
  }
  return false;
}

// The file set aside beside `path` ("name.corrupt-..."), or an empty path.
inline std::filesystem::path setAsideFileOf(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (auto it = fs::directory_iterator(path.parent_path(), error);
       !error && it != fs::directory_iterator(); it.increment(error))
    if (it->path().filename().string().starts_with(path.filename().string() + ".corrupt-"))
      return it->path();
  return {};
}

} // namespace orv::testing
