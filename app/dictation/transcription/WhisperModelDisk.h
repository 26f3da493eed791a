#pragma once

#include <filesystem>
#include <string>

namespace orv {

class SettingsStore;

// Where one model variant lives on disk, and whether it is complete.
struct WhisperModelDisk {
  std::filesystem::path directory;
  std::filesystem::path modelFolder;
  std::string variant;

  // Settings keys: the model repository ("owner/name") and the variant.
  static constexpr const char* repositoryKey = "whisperModelRepository";
  static constexpr const char* variantKey = "whisperModelVariant";

  // The store folder, then "WhisperModels".
  static std::filesystem::path defaultDirectory();
  // The description the store uses: `defaultDirectory`, with the repository and variant of the
  // settings. A value that could lead outside the folder (an empty or dotted component, more
  // or fewer than two repository components, other characters than letters, digits, ".", "-"
  // and "_") is ignored for its default, with a log line.
  static WhisperModelDisk standard(const SettingsStore& settings);
  static WhisperModelDisk make(std::filesystem::path directory, const std::string& repository,
                               const std::string& variant);

  // The hidden file "." + variant + ".complete" in `directory`. It holds the model file's size
  // in bytes, so that it vouches only for the file it was written for.
  std::filesystem::path completionMarker() const;
  // The marker holds a size and the model file is there with that size. An empty marker (as
  // older versions wrote) or one whose file went or changed vouches for nothing.
  bool isComplete() const;
  // Writes the marker for the model file as it is now; false when the file or the marker cannot
  // be written.
  bool markComplete(std::error_code* error = nullptr) const;
  // The variant's model file in the model folder.
  std::filesystem::path modelFile() const;
};

} // namespace orv
