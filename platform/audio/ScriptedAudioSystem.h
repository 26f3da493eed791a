#pragma once

#include "platform/audio/AudioSystem.h"

#include <map>
#include <mutex>
#include <vector>

namespace orv {

// A scripted audio system for callers' tests: the test sets the sources and the default, fires
// change notices and feeds buffers into running captures on its own thread, which stands in
// for the capture thread.
class ScriptedAudioSystem final : public AudioSystem {
public:
  class Capture;

  void setSources(std::vector<AudioSource> sources);
  void setDefaultSourceName(std::optional<std::string> name);
  void setAccessGranted(bool granted);
  void setSourceOutputs(std::vector<AudioSourceOutput> outputs);
  // The next startCapture calls fail with `failure` (nothing: they succeed again).
  void setStartFailure(std::optional<AudioSystemFailure> failure);
  // Runs every change listener on the calling thread.
  void fireChange();
  // The monitor that defaultOutputMonitor() answers (nothing: no default output).
  void setDefaultOutputMonitor(std::optional<AudioSource> monitor);
  // The output that defaultOutputDevice() answers.
  std::optional<AudioOutputDevice> outputDevice;
  std::optional<AudioOutputDevice> defaultOutputDevice() override { return outputDevice; }

  // Feeds interleaved float samples into every running capture of `sourceName` (all running
  // captures when empty), in the source's format, with `hostTime` as the buffers' host time.
  // Returns how many captures got them.
  int feed(const std::vector<float>& interleaved, const std::string& sourceName = {},
           std::optional<double> hostTime = std::nullopt);
  // Ends the running monitor captures of `sourceName` as the server would, telling their end
  // handlers `reason`; they deliver nothing more. Returns how many ended.
  int endCaptures(const std::string& sourceName, const std::string& reason);
  int runningCaptures() const;
  int changeListeners() const;
  int capturesStarted() const;

  std::vector<AudioSource> sources() override;
  std::optional<std::string> defaultSourceName() override;
  std::optional<AudioSource> source(const std::string& name) override;
  bool accessGranted() override;
  std::vector<AudioSourceOutput> sourceOutputs() override;
  int addChangeListener(Listener listener) override;
  void removeChangeListener(int token) override;
  std::unique_ptr<AudioCapture> startCapture(const AudioSource& source, BufferHandler handler,
                                             AudioSystemFailure* failure = nullptr) override;
  std::optional<AudioSource> defaultOutputMonitor() override;
  std::unique_ptr<AudioCapture> startMonitorCapture(const AudioSource& monitor,
                                                    BufferHandler handler, EndHandler ended,
                                                    AudioSystemFailure* failure = nullptr) override;

private:
  friend class Capture;
  struct Running {
    AudioSource source;
    BufferHandler handler;
    EndHandler ended;
  };
  std::unique_ptr<AudioCapture> start(Running running, AudioSystemFailure* failure);

  mutable std::mutex mutex_;
  std::vector<AudioSource> sources_;
  std::vector<AudioSourceOutput> sourceOutputs_;
  std::optional<std::string> defaultName_;
  std::optional<AudioSource> defaultMonitor_;
  bool accessGranted_ = true;
  std::optional<AudioSystemFailure> startFailure_;
  std::map<int, Listener> listeners_;
  std::map<int, Running> running_;
  int nextToken_ = 1;
  int started_ = 0;
};

} // namespace orv
