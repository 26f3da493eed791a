/*
 * Works out the paths of a Whisper model from a base directory, a repository and a variant. The
 * repository and variant can come from user settings and end up as folder names, so standard
 * checks them before it hands them to make, which builds the paths without checks of its own.
 */
#include "app/dictation/transcription/WhisperModelDisk.h"

#include "app/dictation/transcription/WhisperModelCatalog.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"

namespace orv {
namespace {

bool isSafeComponent(std::string_view part) {
  // Refusing a leading dot rules out "." and ".." as well as hidden names; a dot further in, as in
  // "tiny.en", is accepted.
  if (part.empty() || part.front() == '.')
    return false;
  for (char c : part)
    if (!std::isalnum((unsigned char)c) && c != '.' && c != '-' && c != '_')
      return false;
  return true;
}

bool isSafeRepository(std::string_view repository) {
  // The split is at the first slash, so in "a/b/c" the second part is "b/c" and its slash fails
  // the component check.
  size_t slash = repository.find('/');
  return slash != std::string_view::npos && isSafeComponent(repository.substr(0, slash)) &&
         isSafeComponent(repository.substr(slash + 1));
}

std::string setting(const SettingsStore& settings, const char* key, std::string fallback,
                    bool (*isSafe)(std::string_view)) {
  auto value = settings.string(key);
  // A setting that is absent falls back silently; only a value that is present but refused is
  // logged.
  if (!value)
    return fallback;
  if (isSafe(*value))
    return *value;
  Log::line("Whisper", std::string("Ignoring the setting ") + key + ": not a safe folder name");
  return fallback;
}

} // namespace

std::filesystem::path WhisperModelDisk::defaultDirectory() {
  return Paths::storeFolder() / "WhisperModels";
}

WhisperModelDisk WhisperModelDisk::standard(const SettingsStore& settings) {
  return make(
      defaultDirectory(),
      setting(settings, repositoryKey, std::string(WhisperModelCatalog::defaultRepository),
              &isSafeRepository),
      setting(settings, variantKey, WhisperModelCatalog::defaultVariant(), &isSafeComponent));
}

WhisperModelDisk WhisperModelDisk::make(std::filesystem::path directory,
                                        const std::string& repository, const std::string& variant) {
  WhisperModelDisk disk;
  // This must come before the move below, which leaves the parameter `directory` unspecified. With
  // variant "base" and the default repository, the folder ends in
  // models/ggerganov/whisper.cpp/base.
  disk.modelFolder = directory / "models" / repository / variant;
  disk.directory = std::move(directory);
  disk.variant = variant;
  return disk;
}

std::filesystem::path WhisperModelDisk::completionMarker() const {
  return directory / ("." + variant + ".complete");
}

bool WhisperModelDisk::isComplete() const {
  std::error_code error;
  // Only a regular file is the marker: a folder, FIFO or link in its place is not.
  return std::filesystem::is_regular_file(
             std::filesystem::symlink_status(completionMarker(), error)) &&
         std::filesystem::exists(modelFolder, error);
}

std::filesystem::path WhisperModelDisk::modelFile() const {
  return modelFolder / WhisperModelCatalog::fileName(variant);
}

} // namespace orv
