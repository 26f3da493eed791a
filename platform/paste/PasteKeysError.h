#pragma once

#include <string>

namespace orv {

// Why the paste chord was not pressed.
enum class PasteKeysError {
  unavailable, // the desktop offers no way to press it, or the keys could not be sent
  refused,     // the user said no to the desktop's question
  unanswered,  // the desktop's question was left open
  revoked,     // the desktop took back the grant it gave
};

struct PasteKeysErrorText {
  static std::string of(PasteKeysError error) {
    switch (error) {
    case PasteKeysError::unavailable:
      return "The desktop did not let Orvindle press the paste keys.";
    case PasteKeysError::refused:
      return "Permission to press the paste keys was refused.";
    case PasteKeysError::unanswered:
      return "The desktop's question was not answered in time.";
    case PasteKeysError::revoked:
      return "The desktop took back the permission to press the paste keys.";
    }
    return "";
  }
};

} // namespace orv
