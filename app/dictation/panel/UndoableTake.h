#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// A delivered rewrite that the user may take back: what was said and what was delivered.
struct UndoableTake {
  std::string raw;          // what was said
  std::string styled;       // what was delivered
  std::string engine;       // the rewrite engine; "none" when the caller named none
  int64_t milliseconds = 0; // from the take's key-up to the offer; 0 without a key-up
  std::optional<std::string> app;
  std::optional<std::string> host; // normalised
  std::optional<std::string> pocket;
};

} // namespace orv
