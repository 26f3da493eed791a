#pragma once

#include "app/meetings/MeetingSessionDependencies.h"
#include "app/meetings/hotkeys/MeetingHandoff.h"

#include <memory>

namespace orv {

class Clock;
class Executor;
class GoogleMeetRecordingCoordinator;
class LocalModelClient;
class MeetingLivePreview;
class MeetingCaptureService;
class MeetingTrackProvider;
class MeetingWindowTranscriber;
class SettingsStore;

// The application's meeting services behind a start and a stop: the two-track capture, the
// window transcriber and the live preview (each made on first use), the live session fed by the
// capture's live feed (with the on-device analyst when a local model server is set up, and the
// Meet roster for naming speakers), the Meet roster read on a worker thread at the stop, the
// transcript builder over the on-device track provider, and the recording coordinator's pill.
class AppMeetingServices final : public MeetingHandoff::Services {
public:
  // What the services are made of; a part left empty is the application's own.
  struct Parts {
    std::function<std::unique_ptr<MeetingCaptureService>()> makeCapture; // on first use
    // A live session's parts, asked at each start; answering no transcriber runs the session
    // without a live transcript.
    std::function<MeetingSessionDependencies()> sessionDependencies;
    // The client of the local model server that a session's on-device analyst talks through,
    // offered while "onDeviceModelAddress" is set.
    std::shared_ptr<LocalModelClient> modelClient;
    // The call's roster, read off the main thread.
    std::function<MeetParticipantsReader::Roster()> readRoster;
  };

  AppMeetingServices(SettingsStore& settings, Executor& main, Clock& clock,
                     GoogleMeetRecordingCoordinator& coordinator, Parts parts = {});
  ~AppMeetingServices() override;

  MeetingCaptureService& meetingCapture();
  // Handed to each capture as it starts (its onTrackWriteFailed).
  std::function<void(const std::string& error)> onTrackWriteFailed;
  MeetingWindowTranscriber& meetingWindows();
  MeetingLivePreview& livePreview();
  bool isCapturing() const;

  Outcome<std::monostate> startCapture() override;
  std::optional<Started> startedCapture() const override;
  std::shared_ptr<MeetingLiveSession> startLiveSession() override;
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
  std::function<MeetingHandoff::Roster()> rosterReader() const;

  SettingsStore& settings_;
  Executor& main_;
  Clock& clock_;
  GoogleMeetRecordingCoordinator& coordinator_;
  Parts parts_;
  std::unique_ptr<MeetingCaptureService> meetingCaptureStorage_;
  std::unique_ptr<MeetingLivePreview> livePreview_;
  std::unique_ptr<MeetingTrackProvider> provider_;
  std::unique_ptr<MeetingWindowTranscriber> meetingWindows_;
};

} // namespace orv
