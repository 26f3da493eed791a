#pragma once

#include "platform/paste/PasteKeys.h"

#include <mutex>
#include <string>

typedef struct _XDisplay Display;

namespace orv {

// The paste chord through the XTest extension. V's key code comes from the current keymap;
// modifier keys the user still holds are released around the chord and pressed again after it,
// so that a held hot key does not turn Ctrl+V into another shortcut.
class XTestPasteKeys final : public PasteKeys {
public:
  // nullptr: $DISPLAY. The display is opened at the first paste.
  explicit XTestPasteKeys(const char* displayName = nullptr);
  ~XTestPasteKeys() override;
  bool postPaste(bool terminal) override;

private:
  bool open();

  std::string displayName_;
  std::mutex mutex_;
  Display* display_ = nullptr;
};

} // namespace orv
