#pragma once

#include <cstdint>
#include <vector>

namespace orv {

// A decoded profile photo: the image file's bytes (PNG, JPEG...) and its size in pixels.
struct ProfileImage {
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;
  bool operator==(const ProfileImage&) const = default;
};

} // namespace orv
