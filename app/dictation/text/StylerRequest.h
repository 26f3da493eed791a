#pragma once

#include "app/dictation/text/StyleSample.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::OnDeviceStyler {

// One rewrite request handed to the styler.
struct Request {
  std::string text;                       // the dictated take
  std::string pocket;                     // "email", "text" (a chat), "list", "note", ...
  std::optional<std::string> destination; // writing guide of the destination
  std::optional<std::string> userName;
  std::vector<std::string> vocabulary; // spelling words, in order of priority
  bool compresses = false;             // a chat asks for the short guide
  std::vector<StyleSample> examples;
  std::optional<std::string> voice;
};

} // namespace orv::OnDeviceStyler
