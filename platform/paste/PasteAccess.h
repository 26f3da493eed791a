#pragma once

namespace orv {

class Pasteboard;
class PasteKeys;

// The paste of a Wayland session, as the settings and the onboarding ask after it: the shell
// names its clipboard and its chord here; none named is the X11 path, where the desktop's
// accessibility with XTest is what pasting needs.
class PasteAccess {
public:
  static PasteAccess& shared();
  void useWayland(Pasteboard* pasteboard, PasteKeys* keys) {
    pasteboard_ = pasteboard;
    keys_ = keys;
  }
  bool isWayland() const { return pasteboard_ && keys_; }
  Pasteboard* pasteboard() const { return pasteboard_; }
  PasteKeys* keys() const { return keys_; }

private:
  Pasteboard* pasteboard_ = nullptr;
  PasteKeys* keys_ = nullptr;
};

} // namespace orv
