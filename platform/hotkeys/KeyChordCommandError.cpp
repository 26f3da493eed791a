/*
 * Maps each way the key command can fail to the sentence printed for the user, without the program
 * name or a line end, which the caller adds.
 */
#include "platform/hotkeys/KeyChordCommandError.h"

namespace orv {

std::string keyChordCommandErrorText(KeyChordCommandError error) {
  switch (error) {
  case KeyChordCommandError::badArguments:
    return "Usage: orvindle-key press|release dictation|style|review|meeting|undo, or "
           "orvindle-key hands-free (orvindle --key takes the same words)";
  case KeyChordCommandError::notRunning:
    return "Orvindle is not running in this session: start it first (the key was not handed "
           "over)";
  case KeyChordCommandError::x11Keys:
    return "Orvindle reads its keys from X11 in this session: no binding is needed";
  case KeyChordCommandError::keysOff:
    return "Orvindle runs, but its hot keys are not on yet";
  case KeyChordCommandError::noAnswer:
    return "Orvindle did not answer in time";
  }
  // Each case above returns, so only a value outside the listed cases gets here.
  return "Orvindle did not answer in time";
}

} // namespace orv
