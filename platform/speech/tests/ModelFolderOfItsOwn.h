#pragma once

#include <filesystem>

namespace orv::testing {

// The installed US English model under `root` (made here), so that a recogniser of it is a kind
// of decoder no other test shares. Files are linked one by one and the dictionary is copied:
// a test that writes into its own model folder never reaches the installed one.
inline std::filesystem::path modelFolderOfItsOwn(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path installed = "/usr/share/pocketsphinx/model/en-us";
  const fs::path model = root / "en-us";
  fs::create_directories(model / "en-us");
  for (const auto& entry : fs::directory_iterator(installed / "en-us"))
    fs::create_symlink(entry.path(), model / "en-us" / entry.path().filename());
  fs::create_symlink(installed / "en-us.lm.bin", model / "en-us.lm.bin");
  fs::copy_file(installed / "cmudict-en-us.dict", model / "cmudict-en-us.dict");
  return root;
}

} // namespace orv::testing
