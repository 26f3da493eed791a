#pragma once

#include "app/dictation/capture/AudioInputDevice.h"
#include "app/dictation/panel/TakeNudges.h"
#include "app/notices/PillNudge.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/OwnerToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;
class Workspace;

// Decides which nudge the user sees and when (including the streak's morning reminder): one a day
// at most (the missing microphone may
// force its way past that), never during a take, a meeting, another notice or a full-screen
// front window. It reacts to its clock (60 s after start, then every 900 s), to other
// applications coming to the front, to the microphone list and to what takes report. Every
// counter and date lives under "pillNudge." keys. Main thread only; delayed steps hold the
// centre weakly.
class NudgeCenter final : public TakeNudges {
public:
  // Where the centre looks. Unset hooks answer false / nothing.
  struct Environment {
    SettingsStore* settings = nullptr;   // the standard settings when none
    Clock* clock = nullptr;              // the system clock when none
    Executor* main = nullptr;            // the main executor when none
    Workspace* workspace = nullptr;      // activations; none: see observeSharedWorkspace
    bool observeSharedWorkspace = false; // none given: the shared workspace at the start
    std::string timeZone;                // days, weeks and Friday afternoons; empty: the system's
    std::function<void(const PillNudge&)> show;
    std::function<void()> dismiss; // the nudge on screen goes
    std::function<bool()> isNudgePanelVisible;
    std::function<bool()> isRecorderRecording;
    std::function<bool()> isMeetingBusy;
    std::function<bool()> isGateNoticeVisible;
    std::function<bool()> isCorrectionNoticeVisible;
    // The e-mail verification card is up: a nudge would sit over its code and buttons.
    std::function<bool()> isVerificationPromptVisible;
    std::function<bool()> isFrontAppFullScreen;
    std::function<bool()> isLoginItemEnabled;
    std::function<bool()> isOnboardingComplete;
    int ownProcessIdentifier = 0;
    // The microphone list, the chosen one, and a subscription to changes.
    std::function<std::vector<AudioInputDevice>()> devices;
    std::function<std::optional<std::string>()> selectedUID;
    std::function<void(std::function<void()>)> observeDevices;
  };

  static constexpr double firstEvaluation = 60;
  static constexpr double evaluationInterval = 900;
  static constexpr double longTake = 45;
  static constexpr int wordsPerMinute = 40;
  static constexpr int64_t thresholds[] = {100000, 50000, 10000, 1000};
  // The morning reminder comes from 9:00 until noon, local time, on a day without dictation.
  static constexpr int morningReminderHour = 9;
  static constexpr int morningReminderEndHour = 12;

  // The application's centre over the standard services.
  static NudgeCenter& shared();
  // Whether the application's recorder is recording and whether a meeting holds the pill, for
  // the standard environment; the application sets them when it starts (none: not busy).
  static void setBusyProbes(std::function<bool()> isRecorderRecording,
                            std::function<bool()> isMeetingBusy);
  // The application's services: the nudge card, the gate notice, the recorder, the meeting
  // coordinator, the login item, the microphone list and the shared workspace.
  static Environment standardEnvironment();
  NudgeCenter();
  explicit NudgeCenter(Environment environment);
  ~NudgeCenter() override;

  // Whether a dictation panel is showing; set by the application delegate.
  std::function<bool()> isPillBusy = [] { return false; };
  // Whether a session token is stored; set by the application delegate. Signed out, a hold of
  // the key does nothing, so the nudge that teaches it waits for the sign-in.
  std::function<bool()> isSignedIn = [] { return true; };

  // Once per process; later calls do nothing.
  void start();
  // Stops following the workspace's activations; at quit, before the workspace goes.
  void stopObservingWorkspace();
  bool isStarted() const { return started_; }

  // What takes report.
  void noteTakeDuration(double seconds);
  void noteClipboardFallback(bool accessibilityMissing) override;
  void resetClipboardFallbackStreak() override { fallbackStreak = 0; }
  void recordDictatedWords(const std::string& text) override;
  void noteSilentTake() override;
  // A nudge on screen goes when a take's panel comes: the take is what the user looks at, and
  // both sit at the bottom of the screen.
  void takeStarted() override;

  // The clock's tick: the morning reminder, the lapse reminders, then the Friday summary.
  void evaluate();
  // The user asked for it (the onboarding's streak step), the morning has come, today has had
  // neither a dictation nor a reminder, and the last dictation is less than a week old.
  bool remindsThisMorning() const;
  void applicationActivated(const std::optional<int>& processIdentifier);
  void microphonesChanged(const std::vector<AudioInputDevice>& devices);

  bool canShow(bool force) const;
  bool present(const PillNudge& nudge, bool force);
  // Whole days since the kind was last shown; the largest integer when never.
  int64_t daysSinceShown(PillNudgeKind kind) const;

  std::string isoWeekID(WallTime time) const;
  static PillNudge milestoneNudge(int64_t threshold);
  static PillNudge weeklySummaryNudge(int64_t words);
  static PillNudge nudge(PillNudgeKind kind);
  static PillNudge clipboardNudge(bool accessibilityMissing);
  static PillNudge newMicNudge(const AudioInputDevice& device);

  int fallbackStreak = 0;
  int silentStreak = 0;
  bool micWasMissing = false;

private:
  void countManualLaunch();
  void watchMicrophones();
  void showMilestone(int64_t threshold);
  void showClipboardNudge(const PillNudge& prepared);
  void after(double seconds, std::function<void(NudgeCenter&)> step);
  void repeatEvaluation();
  bool answers(const std::function<bool()>& hook) const { return hook && hook(); }
  int64_t daysBetween(WallTime from, WallTime to) const;
  bool isToday(WallTime time) const;

  Environment env_;
  SettingsStore& settings_;
  Clock& clock_;
  Executor& main_;
  bool started_ = false;
  int activationToken_ = 0;
  bool sharedWorkspace_ = false; // the workspace was taken at the start
  OwnerToken<NudgeCenter> life_{this};
};

} // namespace orv
