#pragma once

#include <functional>

class QWidget;

namespace orv {

class FullScreenRecordingFlow;

// Closing a stopped recording without "Save" would discard it: the design kit's alert asks
// first ("Discard this recording?"), unless closing loses nothing (an empty result, or a face
// that holds no recording). `close` runs at once then, or after "Discard".
class RecordingDiscardQuestion {
public:
  static constexpr const char* title = "Discard this recording?";
  static constexpr const char* message =
      "Its text and audio are not saved anywhere. Choose Save to keep it as a note.";

  static void closeAfterAsking(QWidget& over, const FullScreenRecordingFlow& flow,
                               std::function<void()> close);
};

} // namespace orv
