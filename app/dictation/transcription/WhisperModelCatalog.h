#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The ggml Whisper models this build knows: where they come from and the SHA-1 of each file,
// as whisper.cpp's model list gives them. A variant without a pinned hash is never downloaded.
class WhisperModelCatalog {
public:
  struct File {
    std::string name;
    std::string sha1; // lower-case hexadecimal
    bool operator==(const File&) const = default;
  };

  // Owner and repository name of the models' home.
  static constexpr std::string_view defaultRepository = "ggerganov/whisper.cpp";
  // The public address whisper.cpp's own download script uses; a mirror serves the same names.
  static constexpr std::string_view defaultDownloadAddress =
      "https://huggingface.co/ggerganov/whisper.cpp/resolve/main";
  // The build's variant (ORV_WHISPER_VARIANT).
  static std::string defaultVariant();

  // "ggml-<variant>.bin".
  static std::string fileName(std::string_view variant);
  // The files of `variant` with their pinned hashes; nothing for an unknown variant.
  static std::optional<std::vector<File>> files(std::string_view variant);
  // Variants with a pinned hash, in the list's order.
  static std::vector<std::string> knownVariants();
};

} // namespace orv
