#pragma once

namespace orv {

// Types the paste chord into the focused window as if the user pressed it.
class PasteKeys {
public:
  virtual ~PasteKeys() = default;
  // Ctrl+V, or Ctrl+Shift+V for a terminal. False when the keys could not be sent.
  virtual bool postPaste(bool terminal) = 0;
};

} // namespace orv
