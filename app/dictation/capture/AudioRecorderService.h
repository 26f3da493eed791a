#pragma once

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/capture/DictationAudioWriter.h"
#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/dictation/capture/MicrophoneBufferGate.h"
#include "app/dictation/capture/RecordingError.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioFileSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

// Records one dictation take at a time from the chosen microphone: the take file, overlapping
// segment files handed on while the take goes on, and the meters (elapsed seconds, smoothed
// level). All operations, timers and callbacks except onPCM run on the main executor; buffers
// are captured and encoded on the capture's own thread.
class AudioRecorderService {
public:
  struct RecordingResult {
    std::vector<uint8_t> data;
    std::filesystem::path fileURL;
    float peakPower = -160.0f;
  };
  struct Segment {
    int index = 0;
    std::filesystem::path url; // the receiver owns the file from now on
    double durationSec = 0;
    bool isFinal = false;
  };
  // How a start ended: started, cancelled through its token, or failed.
  struct StartOutcome {
    std::optional<RecordingError> error;
    bool cancelled = false;
    bool started() const { return !error && !cancelled; }
  };
  using StartCompletion = std::function<void(StartOutcome)>;
  using StopCompletion = std::function<void(std::optional<RecordingResult>)>;

  // The device manager, reached only when a take starts: making a recorder touches no audio
  // server, and the shared manager is created by the first start.
  struct DeviceManagerHandle {
    DeviceManagerHandle(AudioInputDeviceManager& manager)
        : get([&manager]() -> AudioInputDeviceManager& { return manager; }) {}
    explicit DeviceManagerHandle(std::function<AudioInputDeviceManager&()> lazy)
        : get(std::move(lazy)) {}
    std::function<AudioInputDeviceManager&()> get;
  };

  struct Environment {
    DeviceManagerHandle devices;
    SettingsStore& settings;
    Clock& clock;
    Executor& main;
    DictationSoundPlayer& soundPlayer;
    std::filesystem::path recordingsRoot; // "Recordings" and its "Segments" go inside
  };

  // The application's recorder: shared devices and cue player, standard settings, the real
  // clock, the main executor, the user's recordings folder.
  AudioRecorderService();
  explicit AudioRecorderService(Environment environment);
  ~AudioRecorderService();
  AudioRecorderService(const AudioRecorderService&) = delete;
  AudioRecorderService& operator=(const AudioRecorderService&) = delete;

  static AudioFileSettings recordingSettings();

  // Starts a take; `done` runs once capture runs and the timers are scheduled, or with the
  // reason it did not start. A start while a take is recording or starting is refused.
  void startRecording(StartCompletion done, Cancellable cancel = {});
  // The next take is recorded into `file` (its folder made owner-only), fragmented so that it
  // reads back after a crash, instead of a new take file in "Recordings"; for that one take.
  void recordNextTakeInto(std::filesystem::path file) { nextTakeFile_ = std::move(file); }
  // Ends the take; `done` gets its result, or nothing (idle, or the file cannot be read).
  void stopRecording(StopCompletion done);
  // Ends the take and throws its audio away.
  void cancelRecording();
  // Deletes the current take file (errors ignored) and forgets it.
  void deleteRecordingFile();
  // Removes what takes of an earlier run left behind when the application ended during them:
  // every file of the segment folder and the take files ("recording_*.m4a"). Run at launch,
  // before the first take; does nothing while a take records or starts. The number removed.
  int removeInterruptedTakeFiles();

  bool isRecording() const { return isRecording_; }
  double recordingTime() const { return recordingTime_; }
  float audioLevel() const { return audioLevel_; }
  const std::optional<std::filesystem::path>& recordingURL() const { return recordingURL_; }
  const std::optional<std::filesystem::path>& segmentsDirectory() const {
    return segmentsDirectory_;
  }

  // The running take's writer, if any: the transcription manager clears its onPCM mid-take.
  std::shared_ptr<DictationAudioWriter> writer() const { return writer_; }

  // Published state (isRecording, recordingTime, audioLevel) changed; main thread.
  int observe(std::function<void()> observer);
  void stopObserving(int token);
  // Fires once when a take's recordingTime reaches 1800 s; recording goes on.
  int subscribeMaxDurationReached(std::function<void()> subscriber);
  void unsubscribeMaxDurationReached(int token);

  std::function<void(const Segment&)> onSegmentReady;
  // The take file could not be written (a full disk, its folder gone): once a take, on the main
  // executor, with the error's text. What was written before stays readable.
  std::function<void(const std::string& error)> onWriteFailed;
  std::function<void()> onCaptureCancelled;
  std::function<void(const PcmBuffer&)> onMicrophoneBuffer;
  // Copied into the writer when a capture opens; runs on the capture thread.
  std::function<void(const std::vector<uint8_t>&)> onPCM;
  std::shared_ptr<MicrophoneBufferGate> microphoneBufferGate =
      std::make_shared<MicrophoneBufferGate>();

private:
  bool requestPermission();
  void continueStart(StartCompletion done);
  bool openCapture(const std::filesystem::path& url, std::string& error);
  void tearDownCapture();
  void stopAndFlush();
  void finishStop(StopCompletion done);
  void purgeOldSegments();
  void openNextSegment();
  void segmentStarts();
  void rotateSegment();
  void deliverFinalSegment(const std::vector<DictationAudioWriter::FinishedSegment>& open);
  void scheduleTimers();
  void cancelSegmentTimers();
  void stopLevelTimer();
  void tick();
  void updateLevel();
  void publish();
  Cancellable repeatEvery(double firstSeconds, double intervalSeconds, std::function<void()> fire);

  Environment env_;
  bool isRecording_ = false;
  double recordingTime_ = 0;
  float audioLevel_ = 0;
  bool starting_ = false;
  bool stopping_ = false;
  uint64_t take_ = 0;
  std::unique_ptr<AudioCapture> session_;
  std::shared_ptr<DictationAudioWriter> writer_;
  std::optional<std::filesystem::path> recordingURL_;
  std::optional<std::filesystem::path> nextTakeFile_;
  bool folderGoneSaid_ = false;
  bool fragmentedTake_ = false;
  std::optional<Cancellable> timer_;
  std::optional<Cancellable> levelTimer_;
  std::optional<Cancellable> segmentStartTimer_;
  std::optional<Cancellable> segmentEndTimer_;
  std::optional<std::filesystem::path> segmentsDirectory_;
  int nextSegmentIndex_ = 0;
  bool didRotateSegment_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::map<int, std::function<void()>> observers_;
  std::map<int, std::function<void()>> maxDurationSubscribers_;
  int nextToken_ = 1;
};

} // namespace orv
