/*
 * Runs a dictation take from start to stop on the main executor. A start passes the checks in
 * startRecording, then continueStart opens the writer and the capture, the first segment and the
 * timers. From then on the capture thread feeds the writer, while timers open and finish segments
 * that overlap by two seconds and refresh the meters. A stop waits briefly, reports a last segment
 * if earlier ones were handed on, closes the files and returns the take's bytes; a cancel deletes
 * them instead. Delayed work holds a weak reference to alive_ and compares take_ where a newer
 * take could have replaced its own.
 */
#include "app/dictation/capture/AudioRecorderService.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/Paths.h"
#include "base/RepeatingTimer.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace orv {
namespace fs = std::filesystem;
namespace {

// Set by the first start that gets past the checks; while it is unset, a start waits 0.1 s before
// it opens the capture.
const char* const kPermissionKey = "micPermissionGranted";
// Segment n covers roughly 13n to 13n + 15 seconds of the take: 0 to 15, 13 to 28, 26 to 41.
// Neighbours share 2 s, so a word cut at the end of one is whole in the next. The final minimum
// equals that overlap, and changing one of the three values means checking the others.
constexpr double kSegmentInterval = 13.0;
constexpr double kSegmentLength = 15.0;
constexpr double kFinalSegmentMinimum = 2.0;
constexpr double kMaxDuration = 1800.0;
constexpr double kPurgeAge = 600.0;

// Seconds since 1970 in the shortest form that reads back the same, always with a fraction.
std::string shortestSeconds(double seconds) {
  // 1700000000 gives "1700000000.0" and 1700000000.25 stays as it is. Fixed notation keeps an
  // exponent out of the file name.
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
  std::string s(text, ec == std::errc() ? end : text);
  if (s.find('.') == std::string::npos)
    s += ".0";
  return s;
}

double secondsSince1970(WallTime t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

void removeQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// Resetting the optional as well makes a second call harmless, which the stop, cancel and
// destructor paths rely on.
void cancelTimer(std::optional<Cancellable>& timer) {
  if (timer)
    timer->cancel();
  timer.reset();
}

} // namespace

AudioRecorderService::AudioRecorderService()
    : AudioRecorderService(Environment{DeviceManagerHandle(AudioInputDeviceManager::shared),
                                       SettingsStore::standard(), Clock::system(),
                                       MainExecutor::shared(), DictationSoundPlayer::shared(),
                                       Paths::recordingsFolder()}) {}

AudioRecorderService::AudioRecorderService(Environment environment) : env_(environment) {}

// Clearing the flag first turns callbacks already queued on the main executor into no-ops. The
// writer stops before the session, so a buffer that arrives while the session shuts down is
// dropped.
AudioRecorderService::~AudioRecorderService() {
  *alive_ = false;
  cancelSegmentTimers();
  cancelTimer(timer_);
  cancelTimer(levelTimer_);
  if (writer_)
    writer_->stop();
  if (session_)
    session_->stop();
}

// Shared by the take file and its segments: the writer keeps these settings and opens each segment
// with them, so one converted buffer fits every file.
AudioFileSettings AudioRecorderService::recordingSettings() {
  AudioFileSettings s;
  s.codec = AudioFileSettings::Codec::mpeg4AAC;
  s.sampleRate = 24000.0;
  s.channels = 1;
  s.encoderQuality = 64;
  s.bitRate = 32000;
  return s;
}

// Linux has no microphone permission: access is refused only by the sound server itself.
bool AudioRecorderService::requestPermission() {
  return env_.devices.get().audioSystem().accessGranted();
}

void AudioRecorderService::startRecording(StartCompletion done, Cancellable cancel) {
  // starting_ covers the time before isRecording_ is set, including the 0.1 s wait below, so two
  // quick starts cannot both open a capture.
  if (isRecording_ || starting_) {
    Log::line("AudioRecorder", "start refused: a take is already recording");
    done(StartOutcome{RecordingError::startFailed});
    return;
  }
  if (!requestPermission()) {
    done(StartOutcome{RecordingError::permissionDenied});
    return;
  }
  if (cancel.isCancelled()) {
    done(StartOutcome{std::nullopt, true});
    return;
  }
  starting_ = true;
  if (!env_.settings.boolValue(kPermissionKey)) {
    env_.settings.set(kPermissionKey, true);
    // `this` may be gone when the delayed call runs, so the flag is tested before any member is
    // touched. If the recorder was destroyed meanwhile, `done` is not called.
    std::weak_ptr<bool> alive = alive_;
    env_.main.postAfter(seconds(0.1), [this, alive, done, cancel] {
      if (auto a = alive.lock(); !a || !*a)
        return;
      // The token is read again because the caller may have cancelled during the wait. starting_
      // has to be cleared here, or every later start would be refused.
      if (cancel.isCancelled()) {
        starting_ = false;
        done(StartOutcome{std::nullopt, true});
        return;
      }
      continueStart(done);
    });
    return;
  }
  continueStart(std::move(done));
}

void AudioRecorderService::continueStart(StartCompletion done) {
  // An empty root would turn the path below into a relative "Recordings" folder in the working
  // directory.
  if (env_.recordingsRoot.empty()) {
    starting_ = false;
    done(StartOutcome{RecordingError::invalidURL});
    return;
  }
  fs::path folder = env_.recordingsRoot / "Recordings";
  ensureOwnerOnlyFolder(folder); // a failure shows when the file cannot be created
  recordingURL_ =
      folder / ("recording_" + shortestSeconds(secondsSince1970(env_.clock.wallNow())) + ".m4a");

  // Set before the microphone opens: while it is true the sound player refuses new cues. A start
  // cue that is still ringing may finish, and the player stops it by its own timer.
  env_.soundPlayer.captureActive = true;
  if (!env_.soundPlayer.startCueRinging)
    env_.soundPlayer.playerNode.stop(); // no other cue reaches the microphone

  std::string error;
  if (!openCapture(*recordingURL_, error)) {
    env_.soundPlayer.captureActive = false;
    // openCapture can fail with the writer already open and no session. The file is closed here
    // before it is removed, and the sound player is released above so that cues work again.
    tearDownCapture();
    removeQuietly(*recordingURL_); // a take file that was created stays no longer
    Log::line("AudioRecorder", "start failed: " + error);
    starting_ = false;
    done(StartOutcome{RecordingError::startFailed});
    return;
  }
  // The new number makes a stop still waiting from an earlier take recognise that it no longer
  // applies.
  ++take_;
  isRecording_ = true;
  recordingTime_ = 0;

  segmentsDirectory_ = folder / "Segments";
  ensureOwnerOnlyFolder(*segmentsDirectory_);
  // Runs before the take's first segment opens and before the timers start. The index and the
  // rotation flag start afresh with each take, and deliverFinalSegment depends on that flag.
  purgeOldSegments();
  nextSegmentIndex_ = 0;
  didRotateSegment_ = false;
  openNextSegment();
  scheduleTimers();
  starting_ = false;
  // Observers and `done` run last, when the state is complete, so they may call stopRecording or
  // cancelRecording straight away.
  publish();
  done(StartOutcome{});
}

// Opens the take file first and the capture second, so the writer is ready for the first buffer.
// On failure it leaves whatever was opened in the members, and the caller tears it down.
bool AudioRecorderService::openCapture(const fs::path& url, std::string& error) {
  std::optional<AudioSource> device = env_.devices.get().captureDevice();
  if (!device) {
    error = "no input device";
    return false;
  }
  std::shared_ptr<DictationAudioWriter> writer =
      DictationAudioWriter::create(url, recordingSettings(), &error);
  if (!writer)
    return false;
  writer->setOnPCM(onPCM);
  // The buffer callback runs on the capture thread, so it works with its own copies of the gate
  // and the executor pointer. `this` is used only inside the posted task, on the main executor and
  // after the alive check.
  std::weak_ptr<bool> alive = alive_;
  std::shared_ptr<MicrophoneBufferGate> gate = microphoneBufferGate;
  Executor* main = &env_.main;
  writer->setOnBuffer([this, alive, gate, main](const PcmBuffer& buffer) {
    if (!gate->open())
      return; // no main-thread work per buffer without live recognition
    main->post([this, alive, buffer] {
      if (auto a = alive.lock(); a && *a && onMicrophoneBuffer)
        onMicrophoneBuffer(buffer);
    });
  });
  writer_ = writer;
  AudioSystemFailure failure;
  // The capture callback shares ownership of the writer, so a late buffer finds a living object
  // even after writer_ is reset.
  session_ = env_.devices.get().audioSystem().startCapture(
      *device, [writer](const SampleBuffer& b) { writer->captureOutput(b); }, &failure);
  if (!session_) {
    error = failure.message;
    return false;
  }
  return true;
}

// Copes with either half missing, as after a failed start, and with a writer that is already
// stopped, as in cancelRecording.
void AudioRecorderService::tearDownCapture() {
  if (writer_)
    writer_->stop();
  if (session_)
    session_->stop();
  session_.reset();
  writer_.reset();
}

int AudioRecorderService::removeInterruptedTakeFiles() {
  // Files of a running or starting take match the same patterns, so nothing may be removed while
  // one exists.
  if (isRecording_ || starting_ || env_.recordingsRoot.empty())
    return 0;
  const fs::path folder = env_.recordingsRoot / "Recordings";
  int removed = 0;
  auto remove = [&](const fs::path& file) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && fs::remove(file, ec))
      ++removed;
  };
  // With an error code, a missing folder yields an empty iteration instead of an exception, so a
  // first launch removes nothing and returns 0.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder / "Segments", ec))
    remove(entry.path());
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Matches the names built in continueStart; a change to one needs the same change here, or
    // leftovers stay on disk.
    if (name.starts_with("recording_") && name.ends_with(".m4a"))
      remove(entry.path());
  }
  if (removed > 0)
    Log::line("AudioRecorder", "Removed " + std::to_string(removed) +
                                   " file(s) of takes interrupted in an earlier run");
  return removed;
}

// Removes segment files whose last write is more than ten minutes old: one written 601 s ago goes,
// one written 600 s ago stays. Files whose time cannot be read are left alone.
void AudioRecorderService::purgeOldSegments() {
  std::error_code ec;
  fs::directory_iterator it(*segmentsDirectory_, ec);
  if (ec)
    return;
  const WallTime now = env_.clock.wallNow();
  for (const auto& entry : it) {
    std::error_code timeError;
    auto written = fs::last_write_time(entry.path(), timeError);
    if (timeError)
      continue;
    // File times use a clock with its own epoch, so they are converted to system time before being
    // compared with the injected clock.
    auto when =
        std::chrono::time_point_cast<WallTime::duration>(std::chrono::file_clock::to_sys(written));
    if (toSeconds(now - when) > kPurgeAge)
      removeQuietly(entry.path());
  }
}

// The index advances only when the file opens, so a failed attempt leaves no gap in the numbers.
// The time in the name keeps takes apart, since each counts from 0: index 1 at 1700000013.5 s
// becomes "segment_1_1700000013500.m4a".
void AudioRecorderService::openNextSegment() {
  if (!writer_ || !segmentsDirectory_)
    return;
  auto ms = int64_t(secondsSince1970(env_.clock.wallNow()) * 1000.0);
  fs::path url = *segmentsDirectory_ / ("segment_" + std::to_string(nextSegmentIndex_) + "_" +
                                        std::to_string(ms) + ".m4a");
  std::string error;
  if (writer_->openSegment(nextSegmentIndex_, url, &error))
    ++nextSegmentIndex_;
  else
    Log::line("AudioRecorder",
              "could not open segment " + std::to_string(nextSegmentIndex_) + ": " + error);
}

// A step posted just before a stop or cancel can still run after the timers are cancelled, hence
// the check here and in rotateSegment.
void AudioRecorderService::segmentStarts() {
  if (isRecording_)
    openNextSegment();
}

void AudioRecorderService::rotateSegment() {
  // The oldest segment is finished only when a newer one is open, so audio is always covered by a
  // segment. If the opening at 13 s failed, segment 0 goes on past 15 s; once the attempt at 26 s
  // succeeds, it is finished at 28 s.
  if (!isRecording_ || !writer_ || writer_->openSegmentCount() <= 1)
    return;
  auto finished = writer_->finishOldestSegment();
  if (!finished)
    return;
  didRotateSegment_ = true;
  if (onSegmentReady)
    onSegmentReady(Segment{finished->index, finished->url, finished->durationSec, false});
}

// Decides what happens to the segments still open at the end. For a stop at 27 s after a rotation,
// segment 1 (from 13 s) and segment 2 (from 26 s) are open. Segment 1 holds 14 s and is reported
// as final; segment 2 is deleted, as its one second is also in segment 1.
void AudioRecorderService::deliverFinalSegment(
    const std::vector<DictationAudioWriter::FinishedSegment>& open) {
  auto removeFrom = [&](size_t first) {
    for (size_t i = first; i < open.size(); ++i)
      removeQuietly(open[i].url);
  };
  if (!didRotateSegment_) {
    removeFrom(0); // the take file serves
    return;
  }
  if (open.empty())
    return;
  const auto& oldest = open.front();
  // Below the overlap of 2 s, all of the oldest segment's audio is also in the tail of the segment
  // reported before it.
  if (oldest.durationSec >= kFinalSegmentMinimum) {
    removeFrom(1); // the oldest holds their audio
    if (onSegmentReady)
      onSegmentReady(Segment{oldest.index, oldest.url, oldest.durationSec, true});
    return;
  }
  removeFrom(0); // the last reported segment already holds this audio
}

// Wraps the action in the alive check, so a tick that is already queued does nothing once the
// recorder is destroyed.
Cancellable AudioRecorderService::repeatEvery(double firstSeconds, double intervalSeconds,
                                              std::function<void()> fire) {
  std::weak_ptr<bool> alive = alive_;
  auto guarded = [alive, fire = std::move(fire)] {
    if (auto a = alive.lock(); a && *a)
      fire();
  };
  // The qualifier is needed: the member of the same name hides the free function.
  return orv::repeatEvery(env_.clock, env_.main, seconds(firstSeconds), seconds(intervalSeconds),
                          std::move(guarded));
}

void AudioRecorderService::scheduleTimers() {
  std::weak_ptr<bool> alive = alive_;
  Executor* main = &env_.main;
  // Each segment tick hops once more through the main queue, behind work already posted.
  auto hop = [this, alive, main](void (AudioRecorderService::*step)()) {
    return [this, alive, main, step] {
      main->post([this, alive, step] {
        if (auto a = alive.lock(); a && *a)
          (this->*step)();
      });
    };
  };
  // Starts come at 13, 26, 39 s and ends at 15, 28, 41 s. Each end thus follows the start of the
  // next segment by 2 s, which rotateSegment needs to find a second one open.
  segmentStartTimer_ =
      repeatEvery(kSegmentInterval, kSegmentInterval, hop(&AudioRecorderService::segmentStarts));
  segmentEndTimer_ =
      repeatEvery(kSegmentLength, kSegmentInterval, hop(&AudioRecorderService::rotateSegment));
  timer_ = repeatEvery(1.0, 1.0, [this] { tick(); });
  levelTimer_ = repeatEvery(1.0 / 60.0, 1.0 / 60.0, [this] { updateLevel(); });
}

void AudioRecorderService::cancelSegmentTimers() {
  cancelTimer(segmentStartTimer_);
  cancelTimer(segmentEndTimer_);
}

void AudioRecorderService::stopLevelTimer() {
  cancelTimer(levelTimer_);
  audioLevel_ = 0;
}

// Elapsed time is a count of one-second ticks, not a clock reading. At 1800 the timer cancels
// itself, so subscribers are told once and the figure stays there while capture continues.
void AudioRecorderService::tick() {
  recordingTime_ += 1;
  publish();
  if (recordingTime_ >= kMaxDuration) {
    cancelTimer(timer_);
    // A subscriber may unsubscribe or stop the take from within its call; the copy keeps the loop
    // valid.
    auto copy = maxDurationSubscribers_;
    for (auto& [token, subscriber] : copy)
      subscriber();
  }
}

void AudioRecorderService::updateLevel() {
  if (!writer_ || !writer_->isCapturing())
    return;
  float power = writer_->latestPower();
  // Maps -50 dB and below to 0 and 0 dB to 1, so -25 dB gives 0.5. Each tick then closes 15 % of
  // the gap: from 0 towards 0.5 the level moves to 0.075, then to about 0.139.
  float normalised = std::clamp((power + 50.0f) / 50.0f, 0.0f, 1.0f);
  audioLevel_ += (normalised - audioLevel_) * 0.15f;
  publish();
}

void AudioRecorderService::stopRecording(StopCompletion done) {
  if (!isRecording_ || stopping_) {
    done(std::nullopt);
    return;
  }
  // A second stop during the wait gets nothing; the first one keeps the result.
  stopping_ = true;
  uint64_t take = take_;
  std::weak_ptr<bool> alive = alive_;
  // The last buffers still on their way reach the writer meanwhile.
  env_.main.postAfter(seconds(0.04), [this, alive, take, done] {
    if (auto a = alive.lock(); !a || !*a)
      return;
    stopping_ = false;
    // cancelRecording raises take_, so the comparison holds even if a new take has begun during
    // the wait.
    if (take != take_ || !isRecording_) { // cancelled meanwhile
      done(std::nullopt);
      return;
    }
    finishStop(done);
  });
}

// Stopping the writer first completes the files and makes it drop whatever the session still
// delivers while it shuts down.
void AudioRecorderService::stopAndFlush() {
  if (writer_)
    writer_->stop(); // closes the take file and every segment file
  std::unique_ptr<AudioCapture> session = std::move(session_);
  writer_.reset();
  if (session)
    session->stop();
}

void AudioRecorderService::finishStop(StopCompletion done) {
  // Both figures are read now because stopAndFlush lets go of the writer.
  bool hadSignal = writer_ ? writer_->hadSignal() : false;
  float peak = writer_ ? writer_->peakPower() : -160.0f;
  cancelSegmentTimers();
  std::vector<DictationAudioWriter::FinishedSegment> open;
  // Segments have to be collected before stopAndFlush, since the writer's stop() closes the open
  // ones without reporting them.
  if (writer_)
    open = writer_->finishAllSegments();
  deliverFinalSegment(open);
  stopAndFlush();
  cancelTimer(timer_);
  stopLevelTimer();
  isRecording_ = false;
  env_.soundPlayer.captureActive = false;
  publish();
  if (!hadSignal)
    Log::line("AudioRecorder", "WARNING: not one non-zero sample reached the file. Check the "
                               "microphone selected in Settings.");
  if (!recordingURL_) {
    done(std::nullopt);
    return;
  }
  // The take's own file; the cap is far above the longest take.
  LocalFile::Limits limits;
  // At 32000 bits a second a take grows by about 4 kB a second, so half an hour is roughly 7.2 MB
  // against this 1 GiB. The file is read only after stopAndFlush has closed it.
  limits.maxBytes = 1u << 30;
  auto bytes = LocalFile::read(*recordingURL_, limits).bytes;
  if (!bytes) {
    done(std::nullopt);
    return;
  }
  RecordingResult result;
  result.data.assign(bytes->begin(), bytes->end());
  result.fileURL = *recordingURL_;
  result.peakPower = peak;
  done(std::move(result));
}

void AudioRecorderService::cancelRecording() {
  cancelSegmentTimers();
  // Finishing the segments yields their paths, so they can be deleted; stop() alone would close
  // them and leave the files behind.
  if (writer_) {
    for (const auto& s : writer_->finishAllSegments())
      removeQuietly(s.url);
    writer_->stop();
  }
  tearDownCapture();
  cancelTimer(timer_);
  stopLevelTimer();
  // Runs when capture has ended but before the take file is deleted and while isRecording() still
  // returns true.
  if (onCaptureCancelled)
    onCaptureCancelled();
  if (recordingURL_)
    removeQuietly(*recordingURL_);
  ++take_; // a stop still waiting belongs to this take
  isRecording_ = false;
  env_.soundPlayer.captureActive = false;
  recordingTime_ = 0;
  audioLevel_ = 0;
  publish();
}

void AudioRecorderService::deleteRecordingFile() {
  if (recordingURL_)
    removeQuietly(*recordingURL_);
  recordingURL_.reset();
}

int AudioRecorderService::observe(std::function<void()> observer) {
  // Both subscriber maps draw on one counter, so a token is unique across them.
  int token = nextToken_++;
  observers_.emplace(token, std::move(observer));
  return token;
}

void AudioRecorderService::stopObserving(int token) {
  observers_.erase(token);
}

int AudioRecorderService::subscribeMaxDurationReached(std::function<void()> subscriber) {
  int token = nextToken_++;
  maxDurationSubscribers_.emplace(token, std::move(subscriber));
  return token;
}

void AudioRecorderService::unsubscribeMaxDurationReached(int token) {
  maxDurationSubscribers_.erase(token);
}

void AudioRecorderService::publish() {
  // Observers may add or remove observers during the call. One removed in this round can still be
  // called once more, from the copy.
  auto copy = observers_;
  for (auto& [token, observer] : copy)
    observer();
}

} // namespace orv
