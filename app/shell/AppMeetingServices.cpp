#include "app/shell/AppMeetingServices.h"

#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/transcription/MeetingWindowTranscriber.h"
#include "app/meetings/transcription/OnDeviceMeetingTrackProvider.h"
#include "app/meetings/transcription/TrackSound.h"
#include "base/Log.h"

namespace orv {

AppMeetingServices::AppMeetingServices(SettingsStore& settings, Executor& main, Clock& clock)
    : settings_(settings), main_(main), clock_(clock) {}

AppMeetingServices::~AppMeetingServices() = default;

MeetingCaptureService& AppMeetingServices::meetingCapture() {
  if (!meetingCaptureStorage_)
    meetingCaptureStorage_ = std::make_unique<MeetingCaptureService>();
  return *meetingCaptureStorage_;
}

bool AppMeetingServices::isCapturing() const {
  return meetingCaptureStorage_ && meetingCaptureStorage_->isCapturing;
}

MeetingTrackProvider& AppMeetingServices::trackProvider() {
  if (!provider_)
    provider_ =
        std::make_unique<OnDeviceMeetingTrackProvider>(OnDeviceTranscriber::shared(), settings_);
  return *provider_;
}

MeetingWindowTranscriber& AppMeetingServices::meetingWindows() {
  if (!meetingWindows_)
    meetingWindows_ =
        std::make_unique<MeetingWindowTranscriber>(MeetingWindowTranscriber::Environment{
            &main_, &clock_, &trackProvider(),
            [](const std::filesystem::path& file) { return trackHasSound(file); }, 20.0});
  return *meetingWindows_;
}

MeetRoster AppMeetingServices::readRoster() {
  return {};
}

void AppMeetingServices::showProcessing() {
  Log::line("MeetingPrompt", "Processing the meeting");
}

void AppMeetingServices::detachLiveConsumers() {
  meetingCapture().onMicrophoneBuffer = nullptr;
  meetingCapture().onSystemBuffer = nullptr;
}

Outcome<MeetingHandoff::Recording> AppMeetingServices::stopCapture() {
  return meetingCapture().stop();
}

void AppMeetingServices::endLiveParts() {
  meetingCapture().liveFeed = nullptr;
}

void AppMeetingServices::detachWindowConsumer() {
  meetingCapture().onWindowReady = nullptr;
}

void AppMeetingServices::finishWindows(std::function<void(WindowOutcome)> done) {
  meetingWindows().finish(std::move(done));
}

void AppMeetingServices::buildTranscript(
    const MeetingHandoff::Recording& recording, const MeetRoster& roster,
    const WindowOutcome& windows, std::function<void(Outcome<MeetingHandoff::Transcript>)> done) {
  MeetingTrackProvider& provider = trackProvider();
  auto wholeTrack =
      [&provider](const std::filesystem::path& file,
                  std::function<void(Outcome<MeetingTranscriptBuilder::Segments>)> finished) {
        provider.transcribe(file, Cancellable{}, std::move(finished));
      };
  MeetingTranscriptBuilder::build(recording, {roster.others, roster.confident}, windows,
                                  std::nullopt, wholeTrack, std::move(done));
}

void AppMeetingServices::endRecordingSession() {
  // The coordinator's pill and recording session arrive with meeting detection.
}

} // namespace orv
