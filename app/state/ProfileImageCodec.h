#pragma once

#include "app/state/ProfileImage.h"

#include <optional>

namespace orv {

// Decodes untrusted image bytes within fixed limits, and makes the stored 512 x 512 PNG.
class ProfileImageCodec {
public:
  static constexpr size_t maxBytes = 16 * 1024 * 1024;
  static constexpr int maxSide = 8192;
  static constexpr int storedSide = 512;

  // Nothing when the bytes are not an image, are too large or declare too large a picture.
  static std::optional<ProfileImage> decode(const std::vector<uint8_t>& bytes);
  // The picture stretched to 512 x 512 and encoded as PNG; nothing when it does not decode.
  static std::optional<ProfileImage> squarePng(const std::vector<uint8_t>& bytes);
};

} // namespace orv
