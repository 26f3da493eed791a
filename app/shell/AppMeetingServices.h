#pragma once

#include "app/shell/hotkeys/MeetingHandoff.h"

#include <memory>

namespace orv {

class Clock;
class Executor;
class MeetingCaptureService;
class MeetingTrackProvider;
class MeetingWindowTranscriber;
class SettingsStore;

// The application's meeting services behind a stop: the two-track capture and the window
// transcriber (each made on first use), the transcript builder over the on-device track
// provider. The Meet roster reader, the live preview and the coordinator's prompt are not part
// of this build: the roster reads empty and the processing notch is logged.
class AppMeetingServices final : public MeetingHandoff::Services {
public:
  AppMeetingServices(SettingsStore& settings, Executor& main, Clock& clock);
  ~AppMeetingServices() override;

  MeetingCaptureService& meetingCapture();
  MeetingWindowTranscriber& meetingWindows();
  bool isCapturing() const;

  MeetRoster readRoster() override;
  void showProcessing() override;
  void detachLiveConsumers() override;
  Outcome<MeetingHandoff::Recording> stopCapture() override;
  void endLiveParts() override;
  void detachWindowConsumer() override;
  void finishWindows(std::function<void(WindowOutcome)> done) override;
  void buildTranscript(const MeetingHandoff::Recording& recording, const MeetRoster& roster,
                       const WindowOutcome& windows,
                       std::function<void(Outcome<MeetingHandoff::Transcript>)> done) override;
  void endRecordingSession() override;

private:
  MeetingTrackProvider& trackProvider();

  SettingsStore& settings_;
  Executor& main_;
  Clock& clock_;
  std::unique_ptr<MeetingCaptureService> meetingCaptureStorage_;
  std::unique_ptr<MeetingTrackProvider> provider_;
  std::unique_ptr<MeetingWindowTranscriber> meetingWindows_;
};

} // namespace orv
