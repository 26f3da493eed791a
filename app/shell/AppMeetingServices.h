#pragma once

#include "app/shell/hotkeys/MeetingHandoff.h"

#include <memory>

namespace orv {

class Clock;
class Executor;
class GoogleMeetRecordingCoordinator;
class MeetingLivePreview;
class MeetingCaptureService;
class MeetingTrackProvider;
class MeetingWindowTranscriber;
class SettingsStore;

// The application's meeting services behind a start and a stop: the two-track capture, the
// window transcriber and the live preview (each made on first use), the Meet roster read on a
// worker thread, the transcript builder over the on-device track provider, and the recording
// coordinator's pill.
class AppMeetingServices final : public MeetingHandoff::Services {
public:
  AppMeetingServices(SettingsStore& settings, Executor& main, Clock& clock,
                     GoogleMeetRecordingCoordinator& coordinator);
  ~AppMeetingServices() override;

  MeetingCaptureService& meetingCapture();
  MeetingWindowTranscriber& meetingWindows();
  MeetingLivePreview& livePreview();
  bool isCapturing() const;

  Outcome<std::monostate> startCapture() override;
  void readRoster(std::function<void(MeetingHandoff::Roster)> done) override;
  void showProcessing() override;
  void detachLiveConsumers() override;
  Outcome<MeetingHandoff::Recording> stopCapture() override;
  void endLiveParts() override;
  void detachWindowConsumer() override;
  void finishWindows(std::function<void(WindowOutcome)> done) override;
  void buildTranscript(const MeetingHandoff::Recording& recording,
                       const MeetingHandoff::Roster& roster, const WindowOutcome& windows,
                       std::function<void(Outcome<MeetingHandoff::Transcript>)> done) override;
  void endRecordingSession() override;

private:
  MeetingTrackProvider& trackProvider();

  SettingsStore& settings_;
  Executor& main_;
  Clock& clock_;
  GoogleMeetRecordingCoordinator& coordinator_;
  std::unique_ptr<MeetingCaptureService> meetingCaptureStorage_;
  std::unique_ptr<MeetingLivePreview> livePreview_;
  std::unique_ptr<MeetingTrackProvider> provider_;
  std::unique_ptr<MeetingWindowTranscriber> meetingWindows_;
};

} // namespace orv
