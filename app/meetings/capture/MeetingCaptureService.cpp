/*
 * Records a meeting into two full-length tracks, microphone and system audio, and cuts the same
 * audio into shorter window files on the way. Captured blocks are posted to the main executor,
 * where they are converted, padded with silence after a gap and passed to the track, the live
 * feed, the open windows and the meter. Device restarts run on two session queues and report back
 * to the main executor. Timers open and end windows and watch for stalled sources. Stopping closes
 * the tracks first, then rebuilds missed windows from them. Posted work can outlive its capture,
 * so it checks alive_ and a generation or serial number.
 */
#include "app/meetings/capture/MeetingCaptureService.h"

#include "app/dictation/capture/AudioBufferConversion.h"
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/meetings/capture/MeetingAudioLevels.h"
#include "app/meetings/capture/MeetingAudioSlicer.h"
#include "app/meetings/capture/SystemAudioMonitorTap.h"
#include "app/meetings/live/MeetingAudioFeed.h"
#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/Paths.h"
#include "base/RepeatingTimer.h"
#include "platform/audio/AudioFileError.h"
#include "platform/audio/PulseAudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace orv {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTag = "MeetingCapture";
constexpr int64_t kSilenceSlice = 16000; // one second per silence write
constexpr float kSignalPeak = 1e-4f;     // −80 dBFS: below it the microphone counts as silent

void log(const std::string& message) {
  Log::line(kTag, message);
}

std::string formatted(const char* format, double value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The error-code overload does not throw: a missing file is ignored, and a folder that still holds
// something stays.
void removeQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// Accepts an empty pointer, so clean-up can call it for files that were not opened.
void release(std::unique_ptr<AudioFileWriter>& file) {
  if (file)
    file->close();
  file.reset();
}

// One sample above the threshold on any channel is enough. The channel's own size is checked too,
// so a frameLength larger than the data is not read past its end.
bool carriesSignal(const PcmBuffer& buffer) {
  for (const auto& channel : buffer.channels)
    for (size_t i = 0; i < buffer.frameLength && i < channel.size(); ++i)
      if (std::fabs(channel[i]) > kSignalPeak)
        return true;
  return false;
}

} // namespace

// A window still being written. It receives the same converted buffers as the tracks, and
// startOffset counts seconds from the tracks' time zero.
struct MeetingCaptureService::OpenWindow {
  int index = 0;
  double startOffset = 0;
  fs::path micURL;
  fs::path systemURL;
  std::unique_ptr<AudioFileWriter> micFile;
  std::unique_ptr<AudioFileWriter> systemFile;
  bool writeFailed = false;
};

// A system-source restart under way: its source starts on the system session queue and is
// taken over on the main thread, unless `stop` abandoned it first.
struct MeetingCaptureService::SystemRestart {
  // Guards the fields that the queue job and the main thread both touch: abandoned, tap,
  // sourceName and error.
  std::mutex mutex;
  bool abandoned = false;
  std::shared_ptr<SystemAudioMonitorTap> tap; // started, not yet taken over
  std::string sourceName;
  std::optional<std::string> error;
  // Set before the job is posted and not changed afterwards, so it is read without the lock.
  uint64_t serial = 0;
};

// Held by shared pointer in each queued job, so a job still has its session after closeMicrophone
// has emptied the member.
struct MeetingCaptureService::MicSession {
  std::unique_ptr<AudioCapture> capture; // touched on the microphone session queue only
};

MeetingCaptureService::MeetingCaptureService()
    : MeetingCaptureService(
          Environment{PulseAudioSystem::shared(),
                      [] { return AudioInputDeviceManager::shared().captureDevice(); },
                      Clock::system(), MainExecutor::shared(), Parameters{}}) {}

MeetingCaptureService::MeetingCaptureService(Environment environment)
    : env_(std::move(environment)) {}

// alive_ turns false first, so callbacks already waiting on the main executor return without
// touching the destroyed object. The timers and the listener go before the sources, so neither can
// ask for a restart during the teardown.
MeetingCaptureService::~MeetingCaptureService() {
  *alive_ = false;
  cancelTimers();
  removeOutputDeviceListener();
  abandonSystemRestart();
  stopSystemAudio();
  closeMicrophone();
}

// Tracks, windows and rebuilt windows share these settings. A buffer converted for a track can
// therefore go to a window as it is, and frame counts based on trackSampleRate fit all of them.
AudioFileSettings MeetingCaptureService::trackFileSettings() {
  AudioFileSettings s;
  s.codec = AudioFileSettings::Codec::mpeg4AAC;
  s.sampleRate = trackSampleRate;
  s.channels = 1;
  s.bitRate = 32000;
  s.fragmented = true; // a meeting that dies is kept to its last second or so
  return s;
}

// UTC keeps the folder names in time order across a change of time zone or daylight saving.
fs::path MeetingCaptureService::defaultFolder(WallTime startedAt) {
  std::time_t t = std::chrono::system_clock::to_time_t(startedAt);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char name[32];
  std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &utc);
  return Paths::recordingsFolder() / "Meetings" / name;
}

// The time scale of startUptime_, the stall watches and the meters. Do not mix it with wallNow,
// which serves dates and the final duration.
double MeetingCaptureService::hostNow() const {
  return toSeconds(env_.clock.now().time_since_epoch());
}

double MeetingCaptureService::elapsed() const {
  return hostNow() - startUptime_;
}

// Empty while no source is adopted, although the member keeps the last name for
// outputDevicesChanged to compare with.
std::string MeetingCaptureService::systemSourceName() const {
  return systemTap_ ? systemSourceName_ : std::string();
}

// MARK: Starting

void MeetingCaptureService::resetCaptureState() {
  trackWriteFailed_ = false;
  micFrames = 0;
  systemFrames = 0;
  micHadSignal = false;
  micEchoCancelled = false;
  missedWindows.clear();
  nextWindowIndex = 0;
  windowDirectory.reset();
  restartingMicrophone = false;
  restartingSystemAudio = false;
  micConverter_.reset();
  converter_.reset();
}

// A call during a capture succeeds without doing anything, and its folder is ignored. Otherwise
// the generation, the clocks and the watches are set before a source starts, because the source
// callbacks copy the generation and the first buffer needs a time zero. Once the window folder has
// been tried, each failure goes through failStart.
Outcome<std::monostate> MeetingCaptureService::start(const fs::path& folder) {
  if (isCapturing) {
    log("already capturing");
    return Outcome<std::monostate>::success({});
  }
  if (!env_.audio.accessGranted())
    return Outcome<std::monostate>::failure(CaptureError::permissionDenied());
  resetCaptureState();
  if (!ensureOwnerOnlyFolder(folder)) {
    log("could not create the capture folder " + folder.string());
    return Outcome<std::monostate>::failure(
        AudioFileError("could not create the capture folder " + folder.string()));
  }
  // A window folder that cannot be made does not fail the start; openWindow then notes each window
  // as missed.
  if (ensureOwnerOnlyFolder(folder / "windows"))
    windowDirectory = folder / "windows";
  else
    log("could not create the window folder: windows are rebuilt at stop");
  micURL = folder / "mic.m4a";
  systemURL = folder / "system.m4a";
  std::string error;
  micFile_ = AudioFileWriter::open(*micURL, trackFileSettings(), &error);
  if (!micFile_) {
    log("could not create the mic track: " + error);
    failStart();
    return Outcome<std::monostate>::failure(AudioFileError(error));
  }

  // Callbacks of an earlier capture carry the old number and are dropped from here on.
  ++generation_;
  startedAt = env_.clock.wallNow();
  startUptime_ = hostNow();
  isCapturing = true;
  // Both tracks count from the same zero, which is what lets one offset address the same moment in
  // either of them.
  micClock = MeetingTrackClock{trackSampleRate, startUptime_, 0, 0};
  systemClock = micClock;
  const Parameters& p = env_.parameters;
  // The two times begin at the start, so a source that delivers nothing at all is restarted once
  // silenceLimit has passed.
  micWatch = MeetingCaptureStallWatch{p.silenceLimit,
                                      p.firstBackoff,
                                      p.longestBackoff,
                                      startUptime_,
                                      startUptime_,
                                      p.firstBackoff,
                                      0};
  systemWatch = micWatch;

  // The exception is kept as it was thrown, so the caller can still tell a refused permission from
  // a file error.
  try {
    startSystemAudio(*systemURL);
  } catch (...) {
    auto failure = std::current_exception();
    failStart();
    return Outcome<std::monostate>::failure(failure);
  }
  if (auto micError = openMicrophone()) {
    failStart();
    return Outcome<std::monostate>::failure(*micError);
  }
  // Called here instead of by the timer: buffers already captured wait on the main executor until
  // start returns, so window 0 is open before the first of them is written.
  openWindow();
  armTimers();
  log("capturing into " + folder.string());
  return Outcome<std::monostate>::success({});
}

// Undoes a start that failed half-way: nothing runs afterwards and the empty files go.
void MeetingCaptureService::failStart() {
  // Sources are stopped before their files are closed and deleted. Each step accepts something
  // that was not started, since the failure may come as early as the microphone file.
  cancelTimers();
  closeMicrophone();
  removeOutputDeviceListener();
  stopSystemAudio();
  release(systemFile_);
  for (const auto& url : {micURL, systemURL})
    if (url)
      removeQuietly(*url);
  if (windowDirectory)
    removeQuietly(*windowDirectory); // only when empty
  micURL.reset();
  systemURL.reset();
  isCapturing = false;
  startedAt.reset();
  micClock.reset();
  systemClock.reset();
  micWatch.reset();
  systemWatch.reset();
  // Drops the buffers that the half-started sources have already posted.
  ++generation_;
}

// Returns nothing on success. The device is opened on the session queue, where later restarts and
// the final stop also run, so these cannot overlap.
std::optional<CaptureError> MeetingCaptureService::openMicrophone() {
  micSource_ = env_.microphone ? env_.microphone() : std::nullopt;
  if (!micSource_) {
    log("no microphone to record");
    return CaptureError::micFailed();
  }
  micEchoCancelled = micSource_->echoCancelling;
  std::weak_ptr<bool> alive = alive_;
  Executor* main = &env_.main;
  uint64_t generation = generation_;
  // Runs off the main thread: it moves the audio into a shared pointer, so copying the posted
  // function copies no samples, and leaves the rest to the main executor. The generation check
  // there keeps audio of an ended capture out of the next one's track.
  micReceiver_ = std::make_shared<MeetingMicSampleReceiver>(
      [this, alive, main, generation](PcmBuffer buffer, std::optional<double> time) {
        auto shared = std::make_shared<PcmBuffer>(std::move(buffer));
        main->post([this, alive, generation, shared, time] {
          if (auto a = alive.lock(); a && *a && generation == generation_)
            handleMicrophoneBuffer(*shared, time);
        });
      });
  auto session = std::make_shared<MicSession>();
  micSession_ = session;
  AudioSystemFailure failure;
  AudioSource source = *micSource_;
  auto receiver = micReceiver_;
  AudioSystem* audio = &env_.audio;
  // The job writes into failure on this stack frame, which works only because the sync below waits
  // for the job to end.
  micSessionQueue_.post([session, source, receiver, audio, &failure] {
    session->capture = audio->startCapture(
        source, [receiver](const SampleBuffer& block) { receiver->captureOutput(block); },
        &failure);
  });
  micSessionQueue_.sync();
  if (session->capture)
    return std::nullopt;
  log("could not start the microphone: " + failure.message);
  // A refusal by the sound server gets its own error, because its message tells the user which
  // settings to check.
  return failure.kind == AudioSystemError::accessDenied ? CaptureError::permissionDenied()
                                                        : CaptureError::micFailed();
}

// MARK: The system source

void MeetingCaptureService::startSystemAudio(const fs::path& url) {
  // The file comes before the tap, so a file that cannot be created is found while no source is
  // running yet.
  if (!systemFile_) {
    std::string error;
    systemFile_ = AudioFileWriter::open(url, trackFileSettings(), &error);
    if (!systemFile_)
      throw AudioFileError(error);
  }
  uint64_t serial = nextTapSerial_++;
  auto tap = makeMonitorTap(serial);
  bool denied = false;
  // The tap is stopped after either kind of failure. The denied flag turns a refusal into a
  // CaptureError; other tap errors are passed on unchanged.
  try {
    tap->start(&denied);
  } catch (const TapError&) {
    tap->stop();
    if (denied)
      throw CaptureError::permissionDenied();
    throw;
  }
  adoptSystemSource(std::move(tap), serial);
}

// Buffers are matched by generation, end notices by serial. A restart keeps the generation, so
// only the serial shows which tap of the capture has ended.
std::shared_ptr<SystemAudioMonitorTap> MeetingCaptureService::makeMonitorTap(uint64_t serial) {
  std::weak_ptr<bool> alive = alive_;
  Executor* main = &env_.main;
  uint64_t generation = generation_;
  auto onBuffer = [this, alive, main, generation](PcmBuffer buffer, std::optional<double> time) {
    auto shared = std::make_shared<PcmBuffer>(std::move(buffer));
    main->post([this, alive, generation, shared, time] {
      if (auto a = alive.lock(); a && *a && generation == generation_)
        handleSystemBuffer(*shared, time);
    });
  };
  auto onEnded = [this, alive, main, serial](const std::string& reason) {
    main->post([this, alive, serial, reason] {
      if (auto a = alive.lock(); a && *a)
        systemSourceEnded(serial, reason);
    });
  };
  return std::make_shared<SystemAudioMonitorTap>(env_.audio, onBuffer, onEnded);
}

void MeetingCaptureService::adoptSystemSource(std::shared_ptr<SystemAudioMonitorTap> tap,
                                              uint64_t serial) {
  // Read before the tap is moved away below. The name is what outputDevicesChanged compares a new
  // default output with.
  systemSourceName_ = tap->sourceName();
  log("system audio via PulseAudio monitor " + systemSourceName_);
  systemTap_ = std::move(tap);
  systemTapSerial_ = serial;
  installOutputDeviceListener();
}

void MeetingCaptureService::stopSystemAudio() {
  // Moving the tap out empties the member before stop runs, so a repeated call or a late end
  // notice finds nothing to stop.
  if (auto tap = std::move(systemTap_))
    tap->stop();
  systemTap_.reset();
}

void MeetingCaptureService::systemSourceEnded(uint64_t serial, const std::string& reason) {
  // If tap 3 ends while its notice still waits and tap 4 has been adopted, 3 no longer matches
  // systemTapSerial_ and the working tap is left alone.
  if (!systemTap_ || serial != systemTapSerial_)
    return; // a source that was already replaced
  stopSystemAudio();
  restartSystemAudio("the capture stream stopped: " + reason);
}

void MeetingCaptureService::installOutputDeviceListener() {
  // Each adopted source comes through here, but the listener is added once and kept across
  // restarts; an id of 0 means there is none.
  if (outputDeviceListener_)
    return;
  std::weak_ptr<bool> alive = alive_;
  Executor* main = &env_.main;
  // Runs on the sound server's thread: only hops to the main thread.
  outputDeviceListener_ = env_.audio.addChangeListener([this, alive, main] {
    // No generation is compared: outputDevicesChanged looks only at the present state, so a late
    // notice is judged like a new one.
    main->post([this, alive] {
      if (auto a = alive.lock(); a && *a)
        outputDevicesChanged();
    });
  });
}

void MeetingCaptureService::removeOutputDeviceListener() {
  if (!outputDeviceListener_)
    return;
  env_.audio.removeChangeListener(outputDeviceListener_);
  outputDeviceListener_ = 0;
}

// The server tells of every change of its devices: only a new default output matters here.
void MeetingCaptureService::outputDevicesChanged() {
  if (!isCapturing || restartingSystemAudio || !systemFile_)
    return;
  std::optional<AudioSource> monitor = env_.audio.defaultOutputMonitor();
  std::string name = monitor ? monitor->name : std::string();
  // An empty name means there is no default output just now, and the present source is kept. An
  // equal name is a notice about some other change.
  if (name.empty() || name == systemSourceName_)
    return;
  restartSystemAudio("the output device changed");
}

// Stops the old tap here, starts the new one on the system queue and ends in finishSystemRestart.
// While the flag is set, stall checks and device notices start no second restart, and windows that
// fall due are noted as missed. The track's file stays open; fillGap makes up the lost time at the
// next buffer.
void MeetingCaptureService::restartSystemAudio(const std::string& reason) {
  if (!isCapturing || !systemURL || !systemFile_ || restartingSystemAudio)
    return;
  restartingSystemAudio = true;
  log("restarting system audio: " + reason);
  stopSystemAudio();
  // convertFor builds a new converter at the next buffer, so the new stream does not go through
  // one used for the old.
  converter_.reset();

  auto restart = std::make_shared<SystemRestart>();
  restart->serial = nextTapSerial_++;
  // Marks the restart that is still wanted; finishSystemRestart ignores a result from any other.
  pendingRestart_ = restart;
  auto tap = makeMonitorTap(restart->serial);
  std::weak_ptr<bool> alive = alive_;
  Executor* main = &env_.main;
  systemSessionQueue_.post([this, restart, tap, alive, main] {
    std::optional<std::string> error;
    try {
      tap->start();
    } catch (const TapError& e) {
      error = e.description();
    }
    {
      std::lock_guard lock(restart->mutex);
      restart->sourceName = tap->sourceName();
      restart->error = error;
      // Decided under the lock that abandonSystemRestart takes to set the flag. Either the flag is
      // seen here and the tap is stopped below, or the tap is stored and abandonSystemRestart
      // takes it out after its sync.
      if (!error && !restart->abandoned)
        restart->tap = tap;
    }
    // Read without the lock: the tap is taken out only by finishSystemRestart, posted below, or by
    // abandonSystemRestart after it has waited for this job.
    if (!restart->tap)
      tap->stop(); // failed, or `stop` came first: nothing of it may run on
    main->post([this, alive, restart] {
      if (auto a = alive.lock(); a && *a)
        finishSystemRestart(restart);
    });
  });
}

void MeetingCaptureService::finishSystemRestart(const std::shared_ptr<SystemRestart>& restart) {
  if (restart != pendingRestart_)
    return; // abandoned by `stop`
  pendingRestart_.reset();
  std::shared_ptr<SystemAudioMonitorTap> tap;
  std::optional<std::string> error;
  {
    std::lock_guard lock(restart->mutex);
    tap = std::move(restart->tap);
    error = restart->error;
  }
  if (tap) {
    adoptSystemSource(std::move(tap), restart->serial);
    log("system audio restarted");
  } else {
    systemSourceName_ = restart->sourceName; // the same output again is not retried on notice
    log("system audio restart failed: " + error.value_or("no source"));
  }
  // Cleared after a failure as well. systemTap_ is then empty, and checkStall tries again when the
  // silence limit and the backoff allow it.
  restartingSystemAudio = false;
}

// Makes sure a restart under way leaves nothing running: its source is stopped whether it is
// still starting or already waiting for the main thread.
void MeetingCaptureService::abandonSystemRestart() {
  // Emptied first, so a finishSystemRestart already posted no longer matches and does not adopt
  // the source.
  std::shared_ptr<SystemRestart> restart = std::move(pendingRestart_);
  pendingRestart_.reset();
  if (!restart)
    return;
  {
    std::lock_guard lock(restart->mutex);
    restart->abandoned = true;
  }
  // Waits for the job, for as long as the tap takes to start. Afterwards the tap is either stopped
  // by the job or stored in restart, to be stopped here.
  systemSessionQueue_.sync();
  std::shared_ptr<SystemAudioMonitorTap> tap;
  {
    std::lock_guard lock(restart->mutex);
    tap = std::move(restart->tap);
  }
  if (tap)
    tap->stop();
}

// MARK: The microphone

void MeetingCaptureService::restartMicrophone(const std::string& reason) {
  if (!isCapturing || restartingMicrophone || !micSession_ || !micSource_)
    return;
  restartingMicrophone = true;
  log("restarting microphone: " + reason);
  // The job gets copies of all it needs. The source is the one picked at the start, and the same
  // receiver goes on delivering, so buffers keep their route and generation.
  auto session = micSession_;
  auto receiver = micReceiver_;
  AudioSource source = *micSource_;
  AudioSystem* audio = &env_.audio;
  std::weak_ptr<bool> alive = alive_;
  Executor* main = &env_.main;
  uint64_t generation = generation_;
  micSessionQueue_.post([this, session, receiver, source, audio, alive, main, generation] {
    // The old capture ends before the new one begins. If the new one fails, capture stays null,
    // which this check allows for at the next try.
    if (session->capture)
      session->capture->stop();
    AudioSystemFailure failure;
    session->capture = audio->startCapture(
        source, [receiver](const SampleBuffer& block) { receiver->captureOutput(block); },
        &failure);
    bool started = session->capture != nullptr;
    std::string message = failure.message;
    main->post([this, alive, generation, started, message] {
      // After a stop the flag belongs to a later capture, so an outdated result must not clear it.
      if (auto a = alive.lock(); !a || !*a || generation != generation_)
        return;
      restartingMicrophone = false;
      log(started ? "microphone restarted" : "microphone restart failed: " + message);
    });
  });
}

// Stops the microphone session by a synchronous call on its queue, behind any restart.
void MeetingCaptureService::closeMicrophone() {
  if (auto session = std::move(micSession_)) {
    micSessionQueue_.post([session] {
      if (session->capture)
        session->capture->stop();
      session->capture.reset();
    });
    // Once this returns no capture is running, so the receiver and the file can go. Buffers still
    // waiting on the main executor are not written any more.
    micSessionQueue_.sync();
  }
  micSession_.reset();
  micReceiver_.reset();
  release(micFile_);
  micConverter_.reset();
}

// MARK: Captured audio

std::optional<PcmBuffer>
MeetingCaptureService::convertFor(const PcmBuffer& buffer,
                                  std::unique_ptr<AudioConverter>& converter,
                                  const AudioFormat& target) {
  // Made at the first buffer and again when the input format changes, for instance from 48000 to
  // 44100 Hz. If none can be made, the buffer is dropped and the next one tries again.
  if (!converter || converter->inputFormat() != buffer.format)
    converter = makeConverter(buffer.format, target);
  if (!converter)
    return std::nullopt;
  return convert(buffer, *converter, target, kTag);
}

// Bundles references to one track's members, so the same code serves both tracks and adding to
// t.frames changes systemFrames or micFrames itself.
MeetingCaptureService::Track MeetingCaptureService::track(MeetingTrack which) {
  if (which == MeetingTrack::system)
    return Track{which, systemFile_, converter_, systemFrames, systemClock, systemWatch};
  return Track{which, micFile_, micConverter_, micFrames, micClock, micWatch};
}

void MeetingCaptureService::handleSystemBuffer(const PcmBuffer& buffer,
                                               std::optional<double> hostTime) {
  if (auto written = handleBuffer(track(MeetingTrack::system), buffer, hostTime);
      written && onSystemBuffer)
    onSystemBuffer(*written);
}

void MeetingCaptureService::handleMicrophoneBuffer(const PcmBuffer& buffer,
                                                   std::optional<double> hostTime) {
  auto written = handleBuffer(track(MeetingTrack::microphone), buffer, hostTime);
  if (!written)
    return;
  if (onMicrophoneBuffer)
    onMicrophoneBuffer(*written);
  // Stays true once set, which also ends the scanning. Silence written for gaps does not come
  // through here, so it has no influence on the warning at stop.
  if (!micHadSignal && carriesSignal(*written))
    micHadSignal = true;
}

// One captured buffer of a track: noted in the stall watch, converted, written after the
// silence of any gap before it, counted, and handed to the feed, the open windows and the
// meter. The converted buffer, or nothing when it was dropped.
std::optional<PcmBuffer> MeetingCaptureService::handleBuffer(Track t, const PcmBuffer& buffer,
                                                             std::optional<double> hostTime) {
  if (!t.file)
    return std::nullopt;
  const double now = hostNow();
  // Noted on arrival, before anything can fail and however quiet the buffer is: restarting the
  // source would not cure a full disk.
  if (t.watch)
    t.watch->noteBuffer(now);
  const AudioFormat target = t.file->processingFormat();
  std::optional<PcmBuffer> converted = convertFor(buffer, t.converter, target);
  if (!converted)
    return std::nullopt;
  // The silence must go in before the buffer, or the buffer would land too early in the file. It
  // comes after the conversion, so a dropped buffer leaves the gap to the next one.
  fillGap(t, hostTime, now, target);
  std::string error;
  if (!t.file->write(*converted, &error)) {
    trackWriteFailed(error);
    return std::nullopt;
  }
  t.frames += int64_t(converted->frameLength);
  // fillGap measures the next gap against this clock, so frames that reach the file have to be
  // counted here as well as in t.frames.
  if (t.clock)
    t.clock->framesWritten += int64_t(converted->frameLength);
  if (liveFeed)
    liveFeed->append(*converted, t.which);
  writeToWindows(*converted, t.which == MeetingTrack::system);
  MeetingAudioLevels::note(*converted, t.which, now);
  return converted;
}

// Writes the stretch a track missed before a buffer captured at `hostTime` as silence, in
// slices of at most a second through one buffer, so the two tracks stay in step.
void MeetingCaptureService::fillGap(Track t, std::optional<double> hostTime, double now,
                                    const AudioFormat& format) {
  int64_t gap = t.clock ? t.clock->gapFrames(hostTime, now) : 0;
  if (gap <= 0)
    return;
  log(formatted(t.which == MeetingTrack::system
                    ? "system track resumed after a %.1fs gap, filled with silence"
                    : "mic track resumed after a %.1fs gap, filled with silence",
                double(gap) / trackSampleRate));
  PcmBuffer silence = PcmBuffer::make(format, size_t(kSilenceSlice));
  // A gap of 40000 frames is written as 16000, 16000 and 8000; the same buffer is shortened for
  // the last slice.
  for (int64_t left = gap; left > 0;) {
    auto frames = size_t(std::min(left, kSilenceSlice));
    silence.frameLength = frames;
    for (auto& channel : silence.channels)
      std::fill_n(channel.begin(), frames, 0.0f);
    writeSilence(t, silence);
    left -= int64_t(frames);
  }
}

// The silence must already be in the track file's processing format, since nothing on this path
// converts it.
void MeetingCaptureService::writeSystemSilence(const PcmBuffer& silence) {
  writeSilence(track(MeetingTrack::system), silence);
}

// Silence goes to the track, the feed (as a gap) and the open windows, not to the meter or
// the buffer callbacks.
void MeetingCaptureService::writeSilence(Track t, const PcmBuffer& silence) {
  if (!t.file)
    return;
  std::string error;
  // The stall watch is not told of silence, so padding cannot pass for a source that delivers.
  if (!t.file->write(silence, &error)) {
    trackWriteFailed(error);
    return;
  }
  t.frames += int64_t(silence.frameLength);
  if (t.clock)
    t.clock->framesWritten += int64_t(silence.frameLength);
  // A rate that is zero, infinite or not a number keeps the gap from the feed only; the windows
  // still get the silence.
  const double rate = silence.format.sampleRate;
  // The feed takes its own lock inside appendGap: holding it here would deadlock.
  if (liveFeed && silence.frameLength > 0 && std::isfinite(rate) && rate > 0)
    liveFeed->appendGap(t.which, int64_t(silence.frameLength), rate);
  writeToWindows(silence, t.which == MeetingTrack::system);
}

// Said once a capture: a full disk fails every buffer after the first.
void MeetingCaptureService::trackWriteFailed(const std::string& error) {
  if (std::exchange(trackWriteFailed_, true))
    return;
  log("write failed: " + error);
  if (onTrackWriteFailed)
    onTrackWriteFailed(error);
}

void MeetingCaptureService::writeToWindows(const PcmBuffer& buffer, bool systemTrack) {
  for (auto& window : windows_) {
    // Several windows can be open at once, and each takes the whole buffer. One whose file is
    // closed is passed over.
    auto& file = systemTrack ? window->systemFile : window->micFile;
    if (!file || !file->isOpen())
      continue;
    std::string error;
    // Said once a window: a full disk fails every buffer after the first.
    if (!file->write(buffer, &error) && !std::exchange(window->writeFailed, true))
      log("window " + std::to_string(window->index) + " write failed: " + error);
  }
}

// MARK: Windows and timers

void MeetingCaptureService::openWindow() {
  // The number is used up even when the window is missed, so a rebuilt window can carry it and
  // later names do not shift.
  const int index = nextWindowIndex++;
  // The first window opens before any buffer is written: it holds the tracks from time zero.
  const double offset = index == 0 ? 0.0 : elapsed();
  // Records what rebuildMissedWindows needs to cut the window out of the tracks later.
  auto miss = [&](const std::string& why) {
    missedWindows.push_back(MissedWindow{index, offset});
    log("window " + std::to_string(index) + " missed: " + why);
  };
  if (!windowDirectory)
    return miss("no window folder");
  // When a source resumes, the silence for its whole gap goes to every open window. A window
  // opened 4 s into a 6 s gap would get 6 s of silence where 2 s belong, and its two files would
  // fall out of step.
  if (restartingSystemAudio || restartingMicrophone)
    return miss("a source is restarting");
  auto window = std::make_unique<OpenWindow>();
  window->index = index;
  window->startOffset = offset;
  const std::string stem = "window_" + std::to_string(index);
  window->micURL = *windowDirectory / (stem + "_me.m4a");
  window->systemURL = *windowDirectory / (stem + "_them.m4a");
  std::string error;
  window->micFile = AudioFileWriter::open(window->micURL, trackFileSettings(), &error);
  if (window->micFile)
    window->systemFile = AudioFileWriter::open(window->systemURL, trackFileSettings(), &error);
  // A window needs both sides. The microphone file may already be open, so it is closed before
  // both paths are removed.
  if (!window->micFile || !window->systemFile) {
    release(window->micFile);
    removeQuietly(window->micURL);
    removeQuietly(window->systemURL);
    return miss(error);
  }
  windows_.push_back(std::move(window));
}

// Ends every open window that has run its length (timers run a little late, never early).
void MeetingCaptureService::endDueWindows() {
  const double now = elapsed();
  // Half a spacing of tolerance absorbs timer jitter. With a length of 60 s and a spacing of 30 s
  // a window is due from 45 s: at 90.1 s the one opened at 30.2 s has run 59.9 s and ends, while
  // the one opened at 60 s stays.
  const double due = env_.parameters.windowLength - env_.parameters.windowSpacing / 2;
  while (!windows_.empty() && now - windows_.front()->startOffset >= due) {
    std::unique_ptr<OpenWindow> window = std::move(windows_.front());
    // Windows are appended as they open, so the front one is the oldest and the loop can end at
    // the first that is not due.
    windows_.erase(windows_.begin());
    // Closed before the callback, which receives the paths of finished files.
    release(window->micFile);
    release(window->systemFile);
    if (onWindowReady)
      onWindowReady(
          Window{window->index, window->startOffset, window->micURL, window->systemURL, false});
  }
}

void MeetingCaptureService::checkStall(std::optional<MeetingCaptureStallWatch>& watch,
                                       bool systemTrack) {
  if (!watch || (systemTrack ? restartingSystemAudio : restartingMicrophone))
    return;
  const double now = hostNow();
  // Both must hold: the source has been quiet for the limit, and the wait after the previous
  // restart is over.
  if (now - watch->lastBuffer < watch->silenceLimit || now < watch->nextRestartAllowed)
    return;
  watch->restarts += 1;
  // The present wait is used before it doubles. Starting from 5 s with a longest of 60 s, the
  // waits are 5, 10, 20, 40, 60 and 60 s.
  watch->nextRestartAllowed = now + watch->backoff;
  watch->backoff = std::min(watch->backoff * 2, watch->longestBackoff);
  std::string reason = formatted("no audio for %.0fs", now - watch->lastBuffer);
  if (systemTrack)
    restartSystemAudio(reason);
  else
    restartMicrophone(reason);
}

void MeetingCaptureService::watchTracks() {
  checkStall(systemWatch, true);
  checkStall(micWatch, false);
  // Writes into a removed folder go on without an error, into files nobody can open.
  std::error_code error;
  // Looking at one path is enough, as both tracks lie in the same folder. After a reported failure
  // the lookup is skipped.
  if (micURL && !trackWriteFailed_ && !fs::exists(*micURL, error))
    trackWriteFailed("the meeting's folder " + micURL->parent_path().string() + " is gone");
}

void MeetingCaptureService::armTimers() {
  std::weak_ptr<bool> alive = alive_;
  uint64_t generation = generation_;
  // Wraps a method so that a tick already posted when the capture ends does nothing, even if
  // another capture has begun since.
  auto guarded = [this, alive, generation](void (MeetingCaptureService::*step)()) {
    return [this, alive, generation, step] {
      if (auto a = alive.lock(); a && *a && generation == generation_ && isCapturing)
        (this->*step)();
    };
  };
  const Parameters& p = env_.parameters;
  // Window times count from the tracks' time zero, not from the end of the start.
  const double since = elapsed();
  // If the start took 0.4 s and the spacing is 30 s, the first tick comes after 29.6 s. A start
  // slower than the spacing gives 0 rather than a negative delay.
  auto fromZero = [since](double at) { return seconds(std::max(0.0, at - since)); };
  windowStartTimer_ =
      repeatEvery(env_.clock, env_.main, fromZero(p.windowSpacing), seconds(p.windowSpacing),
                  guarded(&MeetingCaptureService::openWindow));
  // The first end falls one window length after time zero; later ones follow at the spacing, the
  // same rhythm in which windows open.
  windowEndTimer_ =
      repeatEvery(env_.clock, env_.main, fromZero(p.windowLength), seconds(p.windowSpacing),
                  guarded(&MeetingCaptureService::endDueWindows));
  watchdogTimer_ =
      repeatEvery(env_.clock, env_.main, seconds(p.watchdogPeriod), seconds(p.watchdogPeriod),
                  guarded(&MeetingCaptureService::watchTracks));
}

void MeetingCaptureService::cancelTimers() {
  for (auto* timer : {&windowStartTimer_, &windowEndTimer_, &watchdogTimer_}) {
    if (*timer)
      (*timer)->cancel();
    timer->reset();
  }
}

// MARK: Stopping

Outcome<MeetingCaptureService::Recording> MeetingCaptureService::stop() {
  if (!isCapturing || !micURL || !systemURL || !startedAt)
    return Outcome<Recording>::failure(CaptureError::notRecording());
  // The timers end first, so that no window opens and no stalled source is restarted while the
  // sources are being closed.
  cancelTimers();
  micWatch.reset();
  systemWatch.reset();
  closeMicrophone();
  removeOutputDeviceListener();
  abandonSystemRestart();
  stopSystemAudio();
  // Both tracks have to be closed by now, the microphone's by closeMicrophone, because
  // rebuildMissedWindows reads them back from disk.
  release(systemFile_);
  converter_.reset();
  const double duration = toSeconds(env_.clock.wallNow() - *startedAt);
  if (liveFeed)
    liveFeed->finish();
  MeetingAudioLevels::reset();

  std::vector<Window> report;
  // Windows still open are cut short here and reported with whatever they hold.
  for (auto& window : windows_) {
    release(window->micFile);
    release(window->systemFile);
    report.push_back(
        Window{window->index, window->startOffset, window->micURL, window->systemURL, false});
  }
  windows_.clear();
  std::vector<double> lostOffsets;
  std::vector<Window> rebuilt = rebuildMissedWindows(duration, lostOffsets);
  report.insert(report.end(), rebuilt.begin(), rebuilt.end());
  // Rebuilt windows were appended at the end but may have begun earlier, and the last element
  // after sorting is the one marked final.
  std::stable_sort(report.begin(), report.end(),
                   [](const Window& a, const Window& b) { return a.startOffset < b.startOffset; });
  if (!report.empty())
    report.back().isFinal = true;
  // isCapturing is still true during these calls, so a start made from the callback would change
  // nothing.
  if (onWindowReady)
    for (const Window& window : report)
      onWindowReady(window);

  isCapturing = false;
  startedAt.reset();
  restartingSystemAudio = false;
  restartingMicrophone = false;
  // Buffers captured before the stop but not yet handled are dropped by this.
  ++generation_;
  log(formatted("stopped after %.0fs", duration));
  if (!micHadSignal)
    log("WARNING: the mic track is entirely silent. Everything said will be attributed to the "
        "other side.");
  return Outcome<Recording>::success(
      Recording{*micURL, *systemURL, duration, !micHadSignal, micEchoCancelled, lostOffsets});
}

std::vector<MeetingCaptureService::Window>
MeetingCaptureService::rebuildMissedWindows(double duration, std::vector<double>& lostOffsets) {
  std::vector<Window> rebuilt;
  // With no folder to write into, each missed window is reported as lost.
  if (!windowDirectory) {
    for (const MissedWindow& missed : missedWindows)
      lostOffsets.push_back(missed.startOffset);
    return rebuilt;
  }
  // A 60 s window at 16000 frames a second is 960000 frames; the slicer copies fewer when the
  // track ends sooner.
  const auto frames = uint32_t(std::llround(env_.parameters.windowLength * trackSampleRate));
  // The track's clock translates the offset into a frame; the plain product of offset and rate
  // stands in when there is no clock.
  auto firstFrame = [](const std::optional<MeetingTrackClock>& clock, double offset) {
    return clock ? clock->frameAt(offset) : int64_t(offset * trackSampleRate);
  };
  for (const MissedWindow& missed : missedWindows) {
    if (missed.startOffset >= duration)
      continue; // after the end: neither rebuilt nor lost
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  env_.clock.wallNow().time_since_epoch())
                  .count();
    // The time stamp and the word rebuilt keep these names apart from those openWindow uses for
    // the same index.
    const std::string stem =
        "window_" + std::to_string(missed.index) + "_" + std::to_string(ms) + "_rebuilt_";
    fs::path me = *windowDirectory / (stem + "me.m4a");
    fs::path them = *windowDirectory / (stem + "them.m4a");
    std::string failure;
    // Both slices must succeed. If the second one throws, the first file is already complete,
    // which is why the clean-up below removes both.
    try {
      MeetingAudioSlicer::slice(*micURL, firstFrame(micClock, missed.startOffset), frames, me,
                                trackFileSettings());
      MeetingAudioSlicer::slice(*systemURL, firstFrame(systemClock, missed.startOffset), frames,
                                them, trackFileSettings());
    } catch (const MeetingAudioSlicer::SliceError& e) {
      failure = e.description();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    const std::string index = std::to_string(missed.index);
    if (!failure.empty()) {
      removeQuietly(me);
      removeQuietly(them);
      // The caller learns of the loss by the window's start time, through the recording's list of
      // lost offsets.
      lostOffsets.push_back(missed.startOffset);
      log("could not rebuild window " + index + ": " + failure);
      continue;
    }
    rebuilt.push_back(Window{missed.index, missed.startOffset, me, them, false});
    log("rebuilt window " + index + " from the full-length tracks");
  }
  return rebuilt;
}

} // namespace orv
