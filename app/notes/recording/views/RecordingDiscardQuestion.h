#pragma once

#include <functional>

class QWidget;

namespace orv {

class DesignAlert;
class FullScreenRecordingFlow;

// Closing a recording without "Save" would discard it, whether it still records, is being
// transcribed or is finished: the design kit's alert asks first ("Discard this recording?"),
// unless closing loses nothing (nothing recorded yet, an empty result, or a face that holds no
// recording). `close` runs at once then, or after "Discard"; Cancel and Escape leave the
// recording as it goes on.
class RecordingDiscardQuestion {
public:
  static constexpr const char* title = "Discard this recording?";
  static constexpr const char* message =
      "Its text and audio are not saved anywhere. Choose Save to keep it as a note.";
  // While it still records or is transcribed there is no Save yet.
  static constexpr const char* runningMessage =
      "What has been recorded is not saved anywhere yet. Choose Cancel to go on with it.";

  // The question it opened, if it asked; none when it closed at once or one was open already.
  static DesignAlert* closeAfterAsking(QWidget& over, const FullScreenRecordingFlow& flow,
                                       std::function<void()> close);
};

} // namespace orv
