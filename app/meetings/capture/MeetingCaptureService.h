#pragma once

#include "app/meetings/capture/CaptureError.h"
#include "app/meetings/capture/MeetingCaptureStallWatch.h"
#include "app/meetings/capture/MeetingMicSampleReceiver.h"
#include "app/meetings/capture/MeetingSystemAudioTapping.h"
#include "app/meetings/capture/MeetingTrackClock.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/SerialQueue.h"
#include "common/MeetingTrack.h"
#include "platform/audio/AudioConverter.h"
#include "platform/audio/AudioFileSettings.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PcmBuffer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

class MeetingAudioFeed;
class SystemAudioMonitorTap;

// Records a meeting as two tracks, the microphone ("me") and the system audio ("them"), each
// into a full-length track file and into rolling window files handed on while the meeting runs;
// `stop` closes the open windows, rebuilds the missed ones from the tracks and returns the
// Recording. Everything runs on the main executor; the capture threads only copy audio and post
// it there, and never wait on the main thread.
class MeetingCaptureService {
public:
  // A finished window of both tracks.
  struct Window {
    int index = 0;
    double startOffset = 0; // seconds from the start of the capture
    std::filesystem::path micURL;
    std::filesystem::path systemURL;
    bool isFinal = false; // only the last window reported by `stop`
    bool operator==(const Window&) const = default;
  };
  // What `stop` returns.
  struct Recording {
    std::filesystem::path micURL;
    std::filesystem::path systemURL;
    double duration = 0;
    bool micWasSilent = false;
    bool micEchoCancelled = false;
    std::vector<double> lostOffsets; // windows neither produced nor rebuilt
  };
  struct MissedWindow {
    int index = 0;
    double startOffset = 0;
    bool operator==(const MissedWindow&) const = default;
  };
  // Window timing and the stall rule, in seconds.
  struct Parameters {
    double windowLength = 30;
    double windowSpacing = 25; // a new window starts this often: 5 s of overlap
    double watchdogPeriod = 1;
    double silenceLimit = 5; // a track without a buffer this long is restarted
    double firstBackoff = 2;
    double longestBackoff = 30;
  };
  struct Environment {
    AudioSystem& audio;
    // The microphone to record: the chosen input when connected, else the default one. Called
    // on the main thread.
    std::function<std::optional<AudioSource>()> microphone;
    Clock& clock; // timers, uptime and host time (CLOCK_MONOTONIC), wall time
    Executor& main;
    Parameters parameters;
  };

  static constexpr double trackSampleRate = 16000;

  // The application's service: the user's sound server, the chosen microphone, the real clock,
  // the main executor.
  MeetingCaptureService();
  explicit MeetingCaptureService(Environment environment);
  ~MeetingCaptureService();
  MeetingCaptureService(const MeetingCaptureService&) = delete;
  MeetingCaptureService& operator=(const MeetingCaptureService&) = delete;

  // AAC in ".m4a", 16,000 Hz mono, 32,000 bit/s: every track and window file.
  static AudioFileSettings trackFileSettings();
  // The folder of a capture started at `startedAt`: "Meetings/<UTC start time>" in the user's
  // data folder.
  static std::filesystem::path defaultFolder(WallTime startedAt);

  // Starts capturing into `folder` (made 0700; the track files "mic.m4a" and "system.m4a", the
  // windows in "windows"). Fails with CaptureError permissionDenied (the sound server refuses
  // us) or micFailed, with TapError when the system audio cannot be recorded (no default
  // output, the stream does not start), or with AudioFileError when the folder or a track file
  // cannot be made; a failed start leaves nothing running. A start while capturing changes
  // nothing.
  Outcome<std::monostate> start(const std::filesystem::path& folder);
  // Ends the capture: fails with CaptureError notRecording (changing nothing) when none runs.
  Outcome<Recording> stop();
  // Restarts the system-audio source on the same track; ignored while one is under way.
  void restartSystemAudio(const std::string& reason);
  // The system-audio source: opens the system track when it is not open, then starts the
  // monitor of the default output. Throws AudioFileError, TapError, or CaptureError
  // permissionDenied when the server refuses us.
  void startSystemAudio(const std::filesystem::path& systemURL);
  void stopSystemAudio();
  // One captured system buffer (any format) with the host time of its first frame.
  void handleSystemBuffer(const PcmBuffer& buffer, std::optional<double> hostTime);
  // One captured microphone buffer; like the system track, a gap before it is filled with
  // silence, so both tracks keep one timeline.
  void handleMicrophoneBuffer(const PcmBuffer& buffer,
                              std::optional<double> hostTime = std::nullopt);
  // Writes one silence buffer (in the track's processing format) to the track, the feed and the
  // open windows.
  void writeSystemSilence(const PcmBuffer& silence);
  // Restarts the system source when the default output changes; a second install does nothing.
  void installOutputDeviceListener();
  void removeOutputDeviceListener();

  // Published state and callbacks; main thread.
  bool isCapturing = false;
  std::optional<WallTime> startedAt;
  std::function<void(const PcmBuffer&)> onMicrophoneBuffer;
  std::function<void(const PcmBuffer&)> onSystemBuffer;
  std::shared_ptr<MeetingAudioFeed> liveFeed;
  std::function<void(const Window&)> onWindowReady;
  // A track could not be written (a full disk, its folder gone): once a capture, with the
  // error's text. What was written before stays readable.
  std::function<void(const std::string& error)> onTrackWriteFailed;

  // Capture state, read by tests and diagnostics; main thread. After a meeting the URLs,
  // micHadSignal, micEchoCancelled, missedWindows and windowDirectory keep their last values.
  std::optional<std::filesystem::path> micURL;
  std::optional<std::filesystem::path> systemURL;
  bool micHadSignal = false;
  bool micEchoCancelled = false;
  int64_t micFrames = 0;
  int64_t systemFrames = 0; // silence fill included
  std::optional<MeetingTrackClock> micClock;
  std::optional<MeetingTrackClock> systemClock;
  std::optional<MeetingCaptureStallWatch> micWatch;
  std::optional<MeetingCaptureStallWatch> systemWatch;
  bool restartingMicrophone = false;
  bool restartingSystemAudio = false;
  std::vector<MissedWindow> missedWindows;
  int nextWindowIndex = 0;
  std::optional<std::filesystem::path> windowDirectory;
  bool outputDeviceListenerInstalled() const { return outputDeviceListener_ != 0; }
  size_t openWindowCount() const { return windows_.size(); }
  // The monitor source that the running system source records (empty when none runs).
  std::string systemSourceName() const;
  // The system track's converter, kept while buffers keep their format.
  const AudioConverter* systemConverter() const { return converter_.get(); }

private:
  struct OpenWindow;
  struct SystemRestart;
  struct MicSession;
  // The state of one track that its buffers and silence go through.
  struct Track {
    MeetingTrack which;
    std::unique_ptr<AudioFileWriter>& file;
    std::unique_ptr<AudioConverter>& converter;
    int64_t& frames;
    std::optional<MeetingTrackClock>& clock;
    std::optional<MeetingCaptureStallWatch>& watch;
  };

  double hostNow() const;
  double elapsed() const;
  void resetCaptureState();
  void failStart();
  std::shared_ptr<SystemAudioMonitorTap> makeMonitorTap(uint64_t serial);
  void adoptSystemSource(std::shared_ptr<SystemAudioMonitorTap> tap, uint64_t serial);
  void outputDevicesChanged();
  void systemSourceEnded(uint64_t serial, const std::string& reason);
  void finishSystemRestart(const std::shared_ptr<SystemRestart>& restart);
  void abandonSystemRestart();
  std::optional<CaptureError> openMicrophone();
  void restartMicrophone(const std::string& reason);
  void closeMicrophone();
  void openWindow();
  void endDueWindows();
  void watchTracks();
  void checkStall(std::optional<MeetingCaptureStallWatch>& watch, bool systemTrack);
  void armTimers();
  void cancelTimers();
  void writeToWindows(const PcmBuffer& buffer, bool systemTrack);
  Track track(MeetingTrack which);
  std::optional<PcmBuffer> handleBuffer(Track track, const PcmBuffer& buffer,
                                        std::optional<double> hostTime);
  void fillGap(Track track, std::optional<double> hostTime, double now, const AudioFormat& format);
  void writeSilence(Track track, const PcmBuffer& silence);
  std::optional<PcmBuffer> convertFor(const PcmBuffer& buffer,
                                      std::unique_ptr<AudioConverter>& converter,
                                      const AudioFormat& target);
  std::vector<Window> rebuildMissedWindows(double duration, std::vector<double>& lostOffsets);

  Environment env_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  uint64_t generation_ = 0; // one per capture: late buffers of an earlier one are dropped
  bool trackWriteFailed_ = false;
  void trackWriteFailed(const std::string& error);
  double startUptime_ = 0;
  std::unique_ptr<AudioFileWriter> micFile_;
  std::unique_ptr<AudioFileWriter> systemFile_;
  std::unique_ptr<AudioConverter> micConverter_;
  std::unique_ptr<AudioConverter> converter_;
  std::shared_ptr<MeetingSystemAudioTapping> systemTap_;
  std::string systemSourceName_;
  uint64_t systemTapSerial_ = 0;
  uint64_t nextTapSerial_ = 1;
  std::shared_ptr<SystemRestart> pendingRestart_;
  int outputDeviceListener_ = 0;
  std::optional<AudioSource> micSource_;
  std::shared_ptr<MicSession> micSession_; // touched on micSessionQueue_ only
  std::shared_ptr<MeetingMicSampleReceiver> micReceiver_;
  std::vector<std::unique_ptr<OpenWindow>> windows_;
  std::optional<Cancellable> windowStartTimer_;
  std::optional<Cancellable> windowEndTimer_;
  std::optional<Cancellable> watchdogTimer_;
  // Declared last: destroyed first, so no queued task outlives what it touches.
  SerialQueue systemSessionQueue_{"orv-meeting-system"};
  SerialQueue micSessionQueue_{"orv-meeting-mic"};
};

} // namespace orv
