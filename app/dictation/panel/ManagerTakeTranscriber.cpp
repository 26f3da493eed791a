/*
 * Carries the take controller's requests to the transcription manager and the speech service, and
 * turns the manager's result or exception into the controller's own Outcome. Live text and the
 * final transcription are separate paths: the first arrives through a signal subscription, the
 * second through one callback.
 */
#include "app/dictation/panel/ManagerTakeTranscriber.h"

#include "app/dictation/transcription/TranscriptionError.h"

namespace orv {

void ManagerTakeTranscriber::startLiveTranscription() {
  preview_.cancel();
  // A fresh handle, so that the new preview does not start on the one just cancelled.
  preview_ = Cancellable{};
  manager_.startLivePreview(preview_);
}

void ManagerTakeTranscriber::stopLiveTranscription() {
  preview_.cancel();
  speech_.stopLiveTranscription(false); // the live text is kept
}

void ManagerTakeTranscriber::dropTake() {
  manager_.dropCapturedRecognition();
}

ManagerTakeTranscriber::LiveTextSubscription
ManagerTakeTranscriber::observeLiveTranscript(std::function<void(const std::string&)> changed) {
  Signal<const std::string&>& signal = manager_.liveTranscriptChanged;
  const auto connection = signal.connect(std::move(changed));
  // The int is a mere token whose value is never read; the deleter does the work, disconnecting
  // the listener when the subscription is released. It holds the signal by reference, so the
  // subscription must be released while the manager still exists.
  return LiveTextSubscription(new int(0), [&signal, connection](void* token) {
    signal.disconnect(connection);
    delete static_cast<int*>(token);
  });
}

void ManagerTakeTranscriber::transcribe(const FloatingPanelController::RecordingResult& result,
                                        std::optional<NoteSourceContext> source,
                                        std::function<void(Outcome)> done) {
  // The callback captures only `done`, not this object, so it does not depend on the transcriber
  // still being there.
  manager_.transcribe(result, std::nullopt, DictationSurface::pill, false, std::move(source),
                      [done](orv::Outcome<TranscriptionResult> outcome) {
                        Outcome out;
                        if (outcome.ok()) {
                          // Only a missing enhancedText falls back to the transcript: none with
                          // "hello" gives "hello", but a present, empty enhancedText gives empty
                          // text.
                          out.text =
                              outcome.value().enhancedText.value_or(outcome.value().transcript);
                          out.result = outcome.value();
                          return done(out);
                        }
                        // The error is held as an exception pointer, so it is rethrown here to
                        // sort it by type. Only a TranscriptionError sets `failure`; the other
                        // handlers leave it at its default and fill in the message alone.
                        try {
                          std::rethrow_exception(outcome.error());
                        } catch (const TranscriptionError& e) {
                          out.failure = e.kind == TranscriptionError::Kind::emptyAudio
                                            ? Failure::emptyAudio
                                            : Failure::other;
                          out.error = e.description();
                        } catch (const std::exception& e) {
                          out.error = e.what();
                        } catch (...) {
                          out.error = "unknown error";
                        }
                        done(out);
                      });
}

} // namespace orv
