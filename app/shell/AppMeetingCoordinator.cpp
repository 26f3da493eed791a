/*
 * Builds the process's one meeting recording coordinator and ties it to the detector, the
 * microphone monitor, the prompt and the desktop's views. The wiring is done with closures that
 * look up the views when they are called, so the coordinator can exist before the GUI does and
 * pick up its views later. The readiness checks ask the sound server and the model's files anew at
 * each call.
 */
#include "app/shell/AppMeetingCoordinator.h"

#include "app/dictation/transcription/WhisperModelDisk.h"
#include "app/meetings/detection/MeetingTraceLog.h"
#include "app/notch/NotchPillController.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/workspace/SleepWatch.h"

#include <algorithm>

namespace orv {

GoogleMeetRecordingCoordinator& GoogleMeetRecordingCoordinator::shared() {
  return AppMeetingCoordinator::shared().coordinator();
}

AppMeetingCoordinator& AppMeetingCoordinator::shared() {
  // Made on the first call and never deleted, so the closures below that capture this cannot
  // outlive it, even while statics are being destroyed.
  static AppMeetingCoordinator* coordinator = new AppMeetingCoordinator(); // kept to the end
  return *coordinator;
}

AppMeetingCoordinator::AppMeetingCoordinator()
    : detector_(MainExecutor::shared()), microphone_(PulseAudioSystem::shared()) {
  GoogleMeetRecordingCoordinator::Environment env{Clock::system(), MainExecutor::shared(),
                                                  SettingsStore::standard(), prompt_};
  env.captures = [this] { return microphone_.captures(); };
  env.read = [this](std::optional<GoogleAmbrelleBase::Session> tracking,
                    std::function<void(GoogleMeetDetectionClient::Reading)> done) {
    detector_.read(std::move(tracking), std::move(done));
  };
  env.readUntracked = [this](std::function<void(bool)> done) {
    detector_.readUntracked(std::move(done));
  };
  env.requestPermission = [this](std::function<void(bool)> done) {
    detector_.requestPermission(std::move(done));
  };
  env.setupChecks = [] { return machineChecks(); };
  // Without an alert view the text goes to the log and the answer is false, so the caller still
  // gets its reply.
  env.showSetupAlert = [this](const SetupAlert& alert, std::function<void(bool)> done) {
    if (views_.showSetupAlert)
      return views_.showSetupAlert(alert, std::move(done));
    Log::line("MeetingPrompt", alert.messageText + " \u2014 " + alert.informativeText);
    done(false);
  };
  env.openNote = [this](std::int64_t noteID) {
    if (views_.openNote)
      views_.openNote(noteID);
  };
  env.trace = [](const std::string& line) { appendMeetingTrace(line); };
  env.observeSleep = [](std::function<void()> suspend, std::function<void()> resume) {
    // The returned stop function shares ownership of the watch, which keeps it alive after this
    // closure returns.
    auto watch = std::make_shared<SleepWatch>(std::move(suspend), std::move(resume));
    return std::vector<std::function<void()>>{[watch] { watch->stop(); }};
  };
  coordinator_ = std::make_unique<GoogleMeetRecordingCoordinator>(std::move(env));
}

void AppMeetingCoordinator::configure(Views views) {
  views_ = std::move(views);
  // A panel needs both the screens and the window factory; with either missing the log takes over,
  // while the alert and note views just stored stay in use.
  if (!views_.screens || !views_.makeWindow)
    return prompt_.attach(nullptr);
  prompt_.attach(std::make_unique<MeetingPromptPanel>(MeetingPromptPanel::Environment{
      *views_.screens, Clock::system(), MainExecutor::shared(), NotificationCenter::defaultCenter(),
      views_.makeWindow, [] { return NotchPillController::isVisible(); }}));
}

GoogleMeetRecordingCoordinator::SetupChecks AppMeetingCoordinator::machineChecks() {
  AudioSystem& audio = PulseAudioSystem::shared();
  const auto sources = audio.sources();
  GoogleMeetRecordingCoordinator::SetupChecks checks;
  // Monitor sources carry an output's sound and do not count as a microphone: one monitor alone
  // gives false, one monitor and one input give true.
  checks.microphone = std::any_of(sources.begin(), sources.end(),
                                  [](const AudioSource& s) { return !s.isMonitor; });
  checks.systemAudio = audio.defaultOutputMonitor().has_value();
  checks.transcripts = WhisperModelDisk::standard(SettingsStore::standard()).isComplete();
  return checks;
}

bool AppMeetingCoordinator::canMakeTranscripts() {
  // The model is a file check; the sound server is asked only when there is one.
  if (!WhisperModelDisk::standard(SettingsStore::standard()).isComplete())
    return false;
  return PulseAudioSystem::shared().defaultOutputMonitor().has_value();
}

} // namespace orv
