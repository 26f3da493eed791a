#pragma once

#include "app/dictation/transcription/WhisperModelCatalog.h"
#include "app/dictation/transcription/WhisperModelDisk.h"
#include "app/dictation/transcription/WhisperModelDownloadFailure.h"

#include "base/Executor.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orv {

class HttpSession;
class SettingsStore;

// Fetches a model variant's files into its model folder; a file already there under its own
// name with the pinned SHA-1 is kept instead (a model installed by hand). Each file streams to a
// temporary name beside it (0600; folders 0700), hashed on the way, and takes its own name only
// when its byte count equals the announced length and its SHA-1 the pinned one. The completion
// marker is written last, after every file is verified. Plain http goes only to a loopback host.
class WhisperModelDownload {
public:
  // `progress` (0 to 1) and `done` (nothing, or the failure with why, and what the check of a
  // file found in place said) run on the HTTP session's thread or the `checks` executor; `done`
  // exactly once.
  using Progress = std::function<void(double fraction)>;
  using Done = std::function<void(std::optional<WhisperModelDownloadFailure> failure)>;
  using Downloader =
      std::function<void(const WhisperModelDisk& disk, Progress progress, Done done)>;

  // Settings key: the address that serves the model files by name (a mirror of the default).
  static constexpr const char* addressKey = "whisperModelDownloadAddress";

  struct Options {
    HttpSession* http = nullptr;
    // The base address, read when a download starts.
    std::function<std::string()> address;
    std::function<std::optional<std::vector<WhisperModelCatalog::File>>(std::string_view variant)>
        files = &WhisperModelCatalog::files;
    // Free bytes where the folder is; nothing when unknown.
    std::function<std::optional<uint64_t>(const std::filesystem::path& folder)> freeSpace =
        &WhisperModelDownload::freeSpaceAt;
    // Room that must stay free beside the files.
    uint64_t headroom = 64ull << 20;
    double idleTimeout = 60; // seconds without a byte
    // Where a download starts (files in place are read whole there); default: the shared
    // worker pool.
    Executor* checks = nullptr;
  };

  // The store's downloader: its own HTTP session, the address from the settings (the public
  // address when unset), the pinned hashes, the real free space.
  static Downloader standard(SettingsStore& settings);
  static Downloader with(Options options);
  static std::optional<uint64_t> freeSpaceAt(const std::filesystem::path& folder);
};

} // namespace orv
