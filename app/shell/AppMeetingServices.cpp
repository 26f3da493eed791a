/*
 * Runs the application's side of a recorded meeting, from starting the capture to building the
 * transcript. The capture, preview, track provider and window transcriber are made once and kept
 * for later meetings, so a start and a stop rewire the callbacks of the same objects. The capture
 * hands its windows to the window transcriber and shares a live audio feed with the session; the
 * detach and end steps cut those links. The transcript builder then takes the recording, the
 * roster and the outcome of the windows.
 */
#include "app/shell/AppMeetingServices.h"

#include "app/dictation/styler/SharedModel.h"
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/meetings/FoundationMeetingAnalyst.h"
#include "app/meetings/actions/MeetParticipantsReader.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/meetings/detection/MeetingLivePreview.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "app/meetings/transcription/MeetingWindowTranscriber.h"
#include "app/meetings/transcription/OnDeviceMeetingTrackProvider.h"
#include "app/meetings/transcription/TrackSound.h"
#include "app/shell/AppMeetingSession.h"
#include "base/Log.h"
#include "base/WorkerPool.h"
#include "platform/llm/LocalModelParameters.h"

namespace orv {

AppMeetingServices::AppMeetingServices(SettingsStore& settings, Executor& main, Clock& clock,
                                       GoogleMeetRecordingCoordinator& coordinator, Parts parts)
    : settings_(settings), main_(main), clock_(clock), coordinator_(coordinator),
      parts_(std::move(parts)) {}

AppMeetingServices::~AppMeetingServices() = default;

MeetingCaptureService& AppMeetingServices::meetingCapture() {
  if (!meetingCaptureStorage_)
    meetingCaptureStorage_ =
        parts_.makeCapture ? parts_.makeCapture() : std::make_unique<MeetingCaptureService>();
  return *meetingCaptureStorage_;
}

MeetingLivePreview& AppMeetingServices::livePreview() {
  if (!livePreview_)
    livePreview_ = std::make_unique<MeetingLivePreview>();
  return *livePreview_;
}

bool AppMeetingServices::isCapturing() const {
  // Reads the storage directly, since asking must not create a capture; before the first use the
  // answer is false.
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

Outcome<std::monostate> AppMeetingServices::startCapture() {
  MeetingCaptureService& capture = meetingCapture();
  // Set before start() so that a write failure has a receiver from the first moment. It is
  // assigned at each start, so a handler changed in between takes effect with the next capture.
  capture.onTrackWriteFailed = onTrackWriteFailed;
  auto started = capture.start(MeetingCaptureService::defaultFolder(clock_.wallNow()));
  // A capture that failed to start leaves the window transcriber untouched: no meeting is begun
  // for it.
  if (!started.ok())
    return started;
  MeetingWindowTranscriber& windows = meetingWindows();
  windows.beginMeeting();
  // Connected after beginMeeting() so that windows land in the new meeting. The reference stays
  // good because the transcriber, once made, is not replaced.
  capture.onWindowReady = [&windows](const MeetingCaptureService::Window& window) {
    windows.windowReady(window);
  };
  return started;
}

std::optional<MeetingHandoff::Services::Started> AppMeetingServices::startedCapture() const {
  const MeetingCaptureService* capture = meetingCaptureStorage_.get();
  // All of these must be there: a capture with only one track's file, or without a start time,
  // counts as not started.
  if (!capture || !capture->isCapturing || !capture->micURL || !capture->systemURL ||
      !capture->startedAt)
    return std::nullopt;
  MeetingHandoff::Recording tracks;
  tracks.micURL = *capture->micURL;
  tracks.systemURL = *capture->systemURL;
  return Started{tracks, *capture->startedAt};
}

std::shared_ptr<MeetingLiveSession> AppMeetingServices::startLiveSession() {
  MeetingCaptureService& capture = meetingCapture();
  if (!capture.isCapturing)
    return nullptr;
  auto feed = MeetingAudioFeed::create();
  if (!feed)
    return nullptr;
  MeetingSessionDependencies deps = parts_.sessionDependencies
                                        ? parts_.sessionDependencies()
                                        : AppMeetingSession::applicationDependencies(settings_);
  // Set over whatever the parts supplied, so the session runs on the same clock and executor as
  // these services.
  deps.now = &clock_;
  deps.sleep = &main_;
  // A supplied roster source wins. The default holds a copy of the reader instead of this, and it
  // answers on the worker thread with the list of others alone, without the confidence.
  if (!deps.roster)
    deps.roster = [read = rosterReader()](std::function<void(std::vector<std::string>)> done) {
      WorkerPool::shared().post([read, done = std::move(done)] { done(read().others); });
    };
  std::shared_ptr<FoundationMeetingAnalyst> analyst;
  // Without a server address the analyst stays null, and the session engine then starts at once
  // instead of waiting for a server's answer.
  if (!LocalModelParameters::fromSettings(settings_).address.empty())
    analyst = std::make_shared<FoundationMeetingAnalyst>(
        parts_.modelClient ? parts_.modelClient : OnDeviceStyler::sharedModelClient());
  auto session = AppMeetingSession::start(std::move(deps), feed, std::move(analyst));
  // Captured buffers reach the capture on this thread, so the feed's timeline starts with the
  // tracks'; chunks that come before the session records are counted and dropped.
  capture.liveFeed = std::move(feed);
  return session;
}

void AppMeetingServices::readRoster(std::function<void(MeetingHandoff::Roster)> done) {
  // The browsers' accessibility trees are read on a worker: they may take a second to answer.
  WorkerPool::shared().post([main = &main_, read = rosterReader(), done = std::move(done)] {
    auto roster = read();
    // The answer is delivered on the main executor. The job holds copies and the executor's
    // pointer but not this, so the services may be gone by then, while the executor must not be.
    main->post([done, roster = std::move(roster)] { done(roster); });
  });
}

std::function<MeetingHandoff::Roster()> AppMeetingServices::rosterReader() const {
  if (parts_.readRoster)
    return parts_.readRoster;
  return [] { return MeetParticipantsReader::read(); };
}

void AppMeetingServices::showProcessing() {
  coordinator_.showProcessing();
}

void AppMeetingServices::detachLiveConsumers() {
  meetingCapture().onMicrophoneBuffer = nullptr;
  meetingCapture().onSystemBuffer = nullptr;
  livePreview().stop();
}

Outcome<MeetingHandoff::Recording> AppMeetingServices::stopCapture() {
  return meetingCapture().stop();
}

void AppMeetingServices::endLiveParts() {
  // Gives up only the capture's share of the feed; the one handed to the session is not touched.
  meetingCapture().liveFeed = nullptr;
}

void AppMeetingServices::detachWindowConsumer() {
  meetingCapture().onWindowReady = nullptr;
}

void AppMeetingServices::finishWindows(std::function<void(WindowOutcome)> done) {
  meetingWindows().finish(std::move(done));
}

void AppMeetingServices::buildTranscript(
    const MeetingHandoff::Recording& recording, const MeetingHandoff::Roster& roster,
    const WindowOutcome& windows, std::function<void(Outcome<MeetingHandoff::Transcript>)> done) {
  MeetingTrackProvider& provider = trackProvider();
  // Refers to the provider this object owns, so the services must outlive a transcription started
  // through it.
  auto wholeTrack =
      [&provider](const std::filesystem::path& file,
                  std::function<void(Outcome<MeetingTranscriptBuilder::Segments>)> finished) {
        provider.transcribe(file, Cancellable{}, std::move(finished));
      };
  MeetingTranscriptBuilder::build(recording, {roster.others, roster.confident}, windows,
                                  std::nullopt, wholeTrack, std::move(done));
}

void AppMeetingServices::endRecordingSession() {
  coordinator_.endRecordingSession();
}

} // namespace orv
