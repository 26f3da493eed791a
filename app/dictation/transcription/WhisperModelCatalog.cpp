/*
 * Holds a fixed table of model variants with their SHA-1 hashes and derives file names and lists
 * from it. The table is the only source for both lookups: a variant added there appears in
 * knownVariants and gets an answer from files, with no other change here.
 */
#include "app/dictation/transcription/WhisperModelCatalog.h"

#include <array>
#include <utility>

#ifndef ORV_WHISPER_VARIANT
// A build may define its own value, which must be a quoted string literal because defaultVariant
// returns it as a string.
#define ORV_WHISPER_VARIANT "base"
#endif

namespace orv {
namespace {

// SHA-1 of each ggml model file, from the models/README.md of whisper.cpp 1.9.1.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> pinned{{
    {"tiny", "bd577a113a864445d4c299885e0cb97d4ba92b5f"},
    {"tiny.en", "c78c86eb1a8faa21b369bcd33207cc90d64ae9df"},
    {"base", "465707469ff3a37a2b9b8d8f89f2f99de7299dac"},
    {"base.en", "137c40403d78fd54d454da0f9bd998f78703390c"},
    {"small", "55356645c2b361a969dfd0ef2c5a50d530afd8d5"},
    {"small.en", "db8a495a91d927739e50b3fc1cc4c6b8f6c2d022"},
    {"small.en-tdrz", "b6c6e7e89af1a35c08e6de56b66ca6a02a2fdfa1"},
    {"medium", "fd9727b6e1217c2f614f9b698455c4ffd82463b4"},
    {"medium.en", "8c30f0e44ce9560643ebd10bbe50cd20eafd3723"},
    {"large-v1", "b1caaf735c4cc1429223d5a74f0f4d0b9b59a299"},
    {"large-v2", "0f4c8e34f21cf1a914c59d8b3ce882345ad349d6"},
    {"large-v2-q5_0", "00e39f2196344e901b3a2bd5814807a769bd1630"},
    {"large-v3", "ad82bf6a9043ceed055076d0fd39f5f186ff8062"},
    {"large-v3-q5_0", "e6e2ed78495d403bef4b7cff42ef4aaadcfea8de"},
    {"large-v3-turbo", "4af2b29d7ec73d781377bfd1758ca957a807e941"},
    {"large-v3-turbo-q5_0", "e050f7970618a659205450ad97eb95a18d69c9ee"},
}};

} // namespace

std::string WhisperModelCatalog::defaultVariant() {
  return ORV_WHISPER_VARIANT;
}

std::string WhisperModelCatalog::fileName(std::string_view variant) {
  return "ggml-" + std::string(variant) + ".bin";
}

std::optional<std::vector<WhisperModelCatalog::File>>
WhisperModelCatalog::files(std::string_view variant) {
  // The match is exact and case-sensitive: "tiny.en" gives one file, "ggml-tiny.en.bin", with its
  // hash, while "Tiny" gives nothing.
  for (const auto& [name, sha1] : pinned)
    if (name == variant)
      return std::vector<File>{{fileName(variant), std::string(sha1)}};
  return std::nullopt;
}

std::vector<std::string> WhisperModelCatalog::knownVariants() {
  // The names are copied into strings the caller owns, in table order.
  std::vector<std::string> names;
  for (const auto& entry : pinned)
    names.emplace_back(entry.first);
  return names;
}

} // namespace orv
