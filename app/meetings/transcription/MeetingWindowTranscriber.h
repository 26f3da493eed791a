#pragma once

#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/transcription/MeetingSegment.h"
#include "app/meetings/transcription/MeetingTrackProvider.h"
#include "base/Clock.h"
#include "base/DeadlineRace.h"
#include "base/Executor.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

// What `finish` hands to the transcript builder: both tracks stitched, and the windows that
// are still missing a track.
struct WindowOutcome {
  std::vector<MeetingSegment> you;
  std::vector<MeetingSegment> them;
  bool anyWindowStarted = false;
  int failedWindowCount = 0;
  std::vector<double> failedWindowStarts; // ascending
  bool operator==(const WindowOutcome&) const = default;
};

// Transcribes each capture window on the device, one deadline per track, and at the end of a
// meeting retries failed tracks once and stitches the windows of each track. Main executor
// only: every completion arrives there.
class MeetingWindowTranscriber {
public:
  using Window = MeetingCaptureService::Window;
  using Segments = std::vector<MeetingSegment>;
  template <class T> using Completion = std::function<void(Outcome<T>)>;

  // What was heard in one window; an absent track failed or timed out. Times are on the
  // meeting timeline.
  struct HeardWindow {
    Window window;
    std::optional<Segments> you;
    std::optional<Segments> them;
  };

  struct Environment {
    Executor* main = nullptr; // also runs the deadline timers
    Clock* clock = nullptr;
    MeetingTrackProvider* onDevice = nullptr;
    std::function<bool(const std::filesystem::path&)> trackHasAudio;
    double deadline = 20.0; // seconds allowed for one track
  };

  explicit MeetingWindowTranscriber(Environment environment);
  MeetingWindowTranscriber(const MeetingWindowTranscriber&) = delete;
  MeetingWindowTranscriber& operator=(const MeetingWindowTranscriber&) = delete;

  // Forgets the previous meeting; work still running for it is cancelled and counts nothing.
  void beginMeeting();
  // The capture service's finished window: both tracks are transcribed and kept in `heard`.
  void windowReady(const Window& window);
  // Waits for the window work, retries failed tracks once and stitches both tracks.
  void finish(std::function<void(WindowOutcome)> done);
  // The file's segments (times relative to the file) under the deadline.
  void transcribeTrack(const std::filesystem::path& file, Completion<Segments> done);
  // Retries, once in the transcriber's life, each window missing a track, within 10 seconds.
  void retryFailedWindows(std::function<void()> done);
  std::optional<std::string> summaryLine() const;

  int generation() const { return generation_; }
  const std::map<int, HeardWindow>& heard() const { return heard_; }
  int startedWindows() const { return startedWindows_; }
  int heardTracks() const { return heardTracks_; }
  int timedOutTracks() const { return timedOutTracks_; }

private:
  struct RetryPass;
  struct WindowWork {
    bool done = false;
    std::vector<std::function<void()>> waiters;
  };
  void storeTrack(int index, bool you, const Window& window, const Outcome<Segments>& outcome,
                  int generation);
  void retryNext(const std::shared_ptr<RetryPass>& pass);
  void retryTrack(const std::shared_ptr<RetryPass>& pass, bool you, std::function<void()> next);
  void awaitWork(std::vector<std::shared_ptr<WindowWork>> pending, std::function<void()> done);
  WindowOutcome outcome() const;

  Environment env_;
  std::map<int, std::shared_ptr<WindowWork>> work_;
  std::map<int, HeardWindow> heard_;
  std::set<int> retriedWindows_;
  int startedWindows_ = 0;
  int heardTracks_ = 0;
  int timedOutTracks_ = 0;
  int generation_ = 0;
  std::vector<std::shared_ptr<DeadlineRace<Segments>>> races_; // cancelled by beginMeeting
};

} // namespace orv
