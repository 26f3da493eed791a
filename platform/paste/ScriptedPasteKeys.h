#pragma once

#include "platform/paste/PasteKeys.h"

#include <string>
#include <vector>

namespace orv {

// Paste keys that record each chord ("ctrl+v", "ctrl+shift+v"); `fail` makes them refuse.
class ScriptedPasteKeys final : public PasteKeys {
public:
  bool postPaste(bool terminal) override {
    if (fail)
      return false;
    chords.push_back(terminal ? "ctrl+shift+v" : "ctrl+v");
    return true;
  }
  bool fail = false;
  std::vector<std::string> chords;
};

} // namespace orv
