/*
 * Adapts the controller's Transcriber interface to two services it borrows, naming the pill
 * surface in each call that takes one. Its only state of its own is the handle of the current live
 * preview, which starting replaces and stopping cancels.
 */
#pragma once

#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"

namespace orv {

// The take controller's transcription over the application's transcription manager (pill
// surface) and the system recogniser's live preview.
class ManagerTakeTranscriber final : public FloatingPanelController::Transcriber {
public:
  // Both services are kept by reference and must outlive this object.
  ManagerTakeTranscriber(TranscriptionManager& manager, SpeechRecognitionService& speech)
      : manager_(manager), speech_(speech) {}

  void resetLiveFallback() override { manager_.ensureLiveEngine(DictationSurface::pill); }
  void prepareLiveTranscription() override {
    manager_.prepareLiveTranscription(DictationSurface::pill);
  }
  void startLiveTranscription() override;
  void stopLiveTranscription() override;
  void dropTake() override;
  void transcribe(const FloatingPanelController::RecordingResult& result,
                  std::optional<NoteSourceContext> source,
                  std::function<void(Outcome)> done) override;
  // The caller owns the returned subscription: live text is reported only for as long as it is
  // kept.
  LiveTextSubscription
  observeLiveTranscript(std::function<void(const std::string&)> changed) override;

private:
  TranscriptionManager& manager_;
  SpeechRecognitionService& speech_;
  // Covers the live preview only; cancelling it does not touch a transcription begun with
  // transcribe().
  Cancellable preview_;
};

} // namespace orv
