#pragma once

#include "platform/paste/PasteKeys.h"
#include "platform/paste/X11FocusPaste.h"

#include <mutex>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace orv {

// The paste chord through the XTest extension. V's key code comes from the keymap and layout
// in use at the moment of the chord (a layout switched while Orvindle runs moves it);
// modifier keys the user still holds are released around the chord and pressed again after it,
// so that a held hot key does not turn Ctrl+V into another shortcut. The focused window's class
// comes from its WM_CLASS, on the focus window or the nearest window above it (the focus may sit
// on a widget's own subwindow); where the focus follows the pointer, the window under it.
class XTestPasteKeys final : public PasteKeys, public X11FocusPaste {
public:
  // nullptr: $DISPLAY. The display is opened at the first paste.
  explicit XTestPasteKeys(const char* displayName = nullptr);
  ~XTestPasteKeys() override;
  bool postPaste(bool terminal) override;
  bool focusIsXterm() override;
  bool pressShiftInsert() override;

private:
  bool open();
  // Presses `keys` down in order and lets them go in reverse, held modifiers released around.
  bool pressChord(const std::vector<unsigned long>& keysyms);

  std::string displayName_;
  std::mutex mutex_;
  Display* display_ = nullptr;
};

} // namespace orv
