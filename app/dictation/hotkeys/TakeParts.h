#pragma once

#include "app/dictation/hotkeys/TakeDesktop.h"
#include "app/dictation/panel/AudioRecorderTakeRecorder.h"
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/ManagerTakeTranscriber.h"
#include "app/dictation/panel/PasteDelivery.h"
#include "app/dictation/panel/TakeDeliveryOrder.h"
#include "app/dictation/panel/TakeNoteSaver.h"
#include "base/SerialQueue.h"

#include <functional>
#include <memory>

namespace orv {

class AudioRecorderService;
class NotesCacheManager;
class NotificationCenter;
class SpeechRecognitionService;
class TakeNoteOutbox;
class TranscriptionManager;

// The parts every take of the application shares, which the road's `makeTake` hands each take's
// controller: the recorder that captures it, the transcriber that makes its text at the key's
// release (`FloatingPanelController::finishTake`), the delivery that pastes the text into the
// focused field, the order in which takes in a row deliver, and the saver of each take's note.
// Made with the first take; main thread.
struct TakeParts {
  struct Environment {
    Executor& main;
    SettingsStore& settings;
    NotificationCenter& notifications;
    Clock* clock;
    AudioRecorderService& recorder;
    TranscriptionManager& transcription;
    SpeechRecognitionService& speech;
    Workspace& workspace;
    TakeNudges& nudges;
    TakeDesktop desktop;
    // Where a delivered take's note goes; none: no note is saved.
    TakeNoteOutbox* outbox = nullptr;
    NotesCacheManager* notesCache = nullptr;
    // The session's clipboard and keys are Wayland's (`desktop.pasteboard` is the Wayland
    // clipboard).
    bool wayland = false;
    // GNOME names the front application only through AT-SPI, and bridges XWayland's primary
    // selection to its native windows.
    bool gnome = false;
    // See AutoPasteService::Environment.
    std::function<Duration()> untilShortcutKeysUp;
    std::function<bool(int64_t fromNs, int64_t untilNs)> shortcutHeardLate;
    // A take that may not have been pasted, said beside the next take's pill.
    PasteDelivery::MayNotHavePasted mayNotHavePasted;
    TakeNoteSaver::Notice noteNotice; // a take's note that could not be saved yet
  };

  explicit TakeParts(Environment env);

  AudioRecorderTakeRecorder recorder;
  ManagerTakeTranscriber transcriber;
  SerialQueue background{"take-delivery"};  // focused-element look-ups
  std::unique_ptr<TakeDeliveryOrder> order; // texts of takes in a row go in order
  std::unique_ptr<AutoPasteService> autoPaste;
  std::unique_ptr<FloatingPanelController::Delivery> delivery;
  std::unique_ptr<TakeNoteSaver> notes;
};

} // namespace orv
