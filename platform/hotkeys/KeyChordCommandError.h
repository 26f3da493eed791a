#pragma once

#include <string>

namespace orv {

// Why `orvindle-key ...` (or `orvindle --key ...`) handed nothing over.
enum class KeyChordCommandError {
  badArguments, // not "press|release <chord>" or "hands-free"
  notRunning,   // no instance listens in this session
  x11Keys,      // the running instance reads its keys from X11
  keysOff,      // the running instance has its hot keys off (not started yet, or a probe)
  noAnswer,     // it did not answer in time
};

std::string keyChordCommandErrorText(KeyChordCommandError error);

} // namespace orv
