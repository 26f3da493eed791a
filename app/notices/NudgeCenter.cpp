/*
 * Decides when a hint is due and which one, from usage kept in the settings and from events:
 * launches, microphone changes, takes, application switches and a repeated evaluation. Event
 * methods check their own conditions, may wait a moment through after, and then call present. That
 * method asks canShow, shows the nudge and writes the dates later decisions rest on. Streaks,
 * lapse stages and milestones move on only when it returns true, so those nudges can come up again
 * after a refusal. The observers and the timer are set up by start.
 */
#include "app/notices/NudgeCenter.h"

#include "app/notices/PillPromptController.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/hotkeys/DictationGate.h"
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/PillNudgeController.h"
#include "app/notices/WordCount.h"
#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "platform/autostart/LoginItem.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/FrontWindowFullScreen.h"
#include "platform/workspace/Workspace.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unistd.h>

namespace orv {
namespace {

constexpr const char* shownPrefix = "pillNudge.shown.";
constexpr const char* lastShownDateKey = "pillNudge.lastShownDate";
constexpr const char* manualLaunchesKey = "pillNudge.manualLaunches";
constexpr const char* knownMicUIDsKey = "pillNudge.knownMicUIDs";
constexpr const char* totalWordsKey = "pillNudge.totalWords";
constexpr const char* weekIdKey = "pillNudge.weekId";
constexpr const char* weekWordsKey = "pillNudge.weekWords";
constexpr const char* lastUseDateKey = "pillNudge.lastUseDate";
constexpr const char* lapseStageKey = "pillNudge.lapseStage";
constexpr const char* milestoneReachedKey = "pillNudge.milestoneReached";
// Begins like the date keys but holds a week id, and stands beside the date that present writes
// for the weekly summary's kind.
constexpr const char* weeklySummaryWeekKey = "pillNudge.shown.weeklySummaryWeek";

constexpr const char* soundSettingsURL =
    "x-apple.systempreferences:com.apple.Sound-Settings.extension";
constexpr const char* accessibilityURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

// One key per kind holds the date of its last show; kinds that appear only once just test whether
// the date exists.
std::string shownKey(PillNudgeKind kind) {
  return shownPrefix + std::string(rawValue(kind));
}

// A calendar of the zone at a moment (ICU counts milliseconds).
std::unique_ptr<icu::Calendar> calendarAt(const std::string& zone, WallTime time) {
  // An empty zone means the system's default. ICU's createInstance takes ownership of the time
  // zone, so it is not deleted here. The locale fixes the Gregorian calendar whatever the user's
  // region, because years and weeks are compared and stored. Null means that ICU failed, and the
  // callers have their own fallbacks.
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone* tz = zone.empty()
                          ? icu::TimeZone::createDefault()
                          : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone));
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(tz, icu::Locale("en_GB@calendar=gregorian"), status));
  if (U_FAILURE(status))
    return nullptr;
  const double millis = std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
  calendar->setTime(millis, status);
  return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

// A whole number with the grouping of the user's locale ("1,000" in English).
std::string grouped(int64_t value) {
  icu::Locale locale = icu::Locale::getDefault();
  const std::string name = locale.getName();
  // The C and POSIX locales print digits without separators, so English takes their place.
  if (name.empty() || name == "c" || name == "en_US_POSIX" || name.starts_with("C"))
    locale = icu::Locale("en");
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  if (U_FAILURE(status))
    return std::to_string(value);
  icu::UnicodeString text;
  format->format(static_cast<int64_t>(value), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

int64_t integer(const SettingsStore& settings, const char* key) {
  return settings.integer(key).value_or(0);
}

} // namespace

// --- The nudges ---

PillNudge NudgeCenter::nudge(PillNudgeKind kind) {
  using K = PillNudgeKind;
  const auto gotIt = PillNudgeAction::dismiss();
  const std::string fn = HotkeyNames::current().fn();
  // Kinds whose text depends on a number or a device get sample values here (1000 words, 1 word,
  // an empty device); the methods that react to events call the builders with real ones. There is
  // no default case, so a compiler can point out a kind that was left out.
  switch (kind) {
  case K::holdFn:
    return {kind,
            Sticker::mic,
            "mic.fill",
            "Hold " + fn + " and talk",
            "Works in any text box. Let go and your words land where the cursor is.",
            "Got it",
            gotIt};
  case K::micMissing:
    return {kind,
            Sticker::mic,
            "mic.slash",
            "No microphone found",
            "Plug one in, or check Sound in Settings. Dictation needs one.",
            "Sound",
            PillNudgeAction::openURL(soundSettingsURL)};
  case K::tryDoubleTap:
    return {kind,
            Sticker::bolt,
            "hand.tap",
            "Long one? Double-tap " + fn,
            "Double-tap and you can let go of the key. Tap " + fn + " once more when you're done.",
            "Got it",
            gotIt};
  case K::openAtLogin:
    return {kind,
            Sticker::bolt,
            "power",
            "Open Orvindle at login?",
            "Then " + fn + " works the moment your computer starts, without opening the app first.",
            "Turn on",
            PillNudgeAction::enableLoginItem()};
  case K::silentTakes:
    return {kind,
            Sticker::mic,
            "mic.slash",
            "Didn't catch anything",
            "Your last two takes came through silent. Worth checking which mic dictation is "
            "using.",
            "Check mic",
            PillNudgeAction::openMainWindow()};
  case K::weekOff:
    return {kind,
            Sticker::clock,
            "clock",
            "Been a week",
            "Next email you write, hold " + fn +
                " and say it. It's about three times quicker than typing.",
            "Got it",
            gotIt};
  case K::lastNudge:
    return {kind,
            Sticker::note,
            "hand.wave",
            "Still here when you need it",
            "Hold " + fn + " in any text box and talk. That's the last nudge from us.",
            "Got it",
            gotIt};
  case K::morningReminder:
    return {kind,
            Sticker::flame,
            "flame.fill",
            "Keep your streak going",
            "Hold " + fn + " in any text box and say a few words, and today counts too.",
            "Got it",
            gotIt};
  case K::clipboardFallback:
    return clipboardNudge(false);
  case K::wordMilestone:
    return milestoneNudge(1000);
  case K::weeklySummary:
    return weeklySummaryNudge(1);
  case K::newMic:
    return newMicNudge({});
  }
  return {};
}

PillNudge NudgeCenter::clipboardNudge(bool accessibilityMissing) {
  PillNudge n{PillNudgeKind::clipboardFallback, Sticker::text, "doc.on.clipboard",
              "Your words are waiting on the clipboard"};
  if (accessibilityMissing) {
    n.detail = "Turn on the desktop's accessibility support and they'll paste straight in.";
    n.buttonTitle = "Turn on";
    n.action = PillNudgeAction::openURL(accessibilityURL);
  } else {
    n.detail = "Auto-paste is off in Settings, so you're pasting by hand each time.";
    n.buttonTitle = "Settings";
    n.action = PillNudgeAction::openMainWindow();
  }
  return n;
}

PillNudge NudgeCenter::newMicNudge(const AudioInputDevice& device) {
  return {PillNudgeKind::newMic,
          Sticker::mic,
          "mic.badge.plus",
          "New mic: " + device.name,
          device.isBluetooth ? "Want dictation to use it? Bluetooth drops your audio to call "
                               "quality while it records."
                             : "Want dictation to use it instead?",
          "Use it",
          PillNudgeAction::useMicrophone(device.uid)};
}

PillNudge NudgeCenter::milestoneNudge(int64_t threshold) {
  // Both divisions drop the remainder, so a saving of 150 minutes would read as 2 hours. From 4800
  // words on the text speaks of hours.
  const int64_t minutes = threshold / wordsPerMinute;
  const std::string saving = threshold < 4800 ? std::to_string(minutes) + " minutes"
                                              : std::to_string(minutes / 60) + " hours";
  return {PillNudgeKind::wordMilestone,
          Sticker::flame,
          "flame.fill",
          grouped(threshold) + " words spoken",
          "That's about " + saving + " of typing you didn't have to do.",
          "Nice",
          PillNudgeAction::dismiss()};
}

PillNudge NudgeCenter::weeklySummaryNudge(int64_t words) {
  const int64_t minutes = words < wordsPerMinute ? 1 : words / wordsPerMinute;
  return {PillNudgeKind::weeklySummary,
          Sticker::list,
          "chart.bar",
          grouped(words) + " words this week",
          "That's roughly " + std::to_string(minutes) + " minute" + (minutes == 1 ? "" : "s") +
              " of typing you didn't have to do.",
          "Nice",
          PillNudgeAction::dismiss()};
}

// --- The centre ---

struct BusyProbes {
  // Kept apart from the environment, so the probes can be set before or after the shared centre is
  // made: its callbacks look them up at each call, and an unset probe counts as not busy.
  std::function<bool()> isRecorderRecording;
  std::function<bool()> isMeetingBusy;
};

static BusyProbes& busyProbes() {
  static BusyProbes probes;
  return probes;
}

void NudgeCenter::setBusyProbes(std::function<bool()> isRecorderRecording,
                                std::function<bool()> isMeetingBusy) {
  busyProbes() = {std::move(isRecorderRecording), std::move(isMeetingBusy)};
}

NudgeCenter& NudgeCenter::shared() {
  static NudgeCenter* centre = new NudgeCenter(standardEnvironment());
  return *centre;
}

NudgeCenter::Environment NudgeCenter::standardEnvironment() {
  Environment e;
  e.show = [](const PillNudge& n) { PillNudgeController::shared().show(n); };
  e.dismiss = [] { PillNudgeController::shared().dismiss(); };
  e.isNudgePanelVisible = [] { return PillNudgeController::shared().isPanelVisible(); };
  e.isGateNoticeVisible = [] {
    return DictationGateNoticeController::shared().presenter().isVisible();
  };
  e.isVerificationPromptVisible = [] {
    const auto& panel = PillPromptController::shared().panel();
    return panel && panel->isVisible();
  };
  e.isRecorderRecording = [] {
    auto& probe = busyProbes().isRecorderRecording;
    return probe && probe();
  };
  e.isMeetingBusy = [] {
    auto& probe = busyProbes().isMeetingBusy;
    return probe && probe();
  };
  e.isLoginItemEnabled = [] { return LoginItem::isEnabled(); };
  e.isOnboardingComplete = [] {
    return isCurrentUserOnboardingComplete(SettingsStore::standard());
  };
  e.devices = [] { return AudioInputDeviceManager::shared().devices(); };
  e.selectedUID = [] { return AudioInputDeviceManager::shared().selectedUID(); };
  e.observeDevices = [](std::function<void()> changed) {
    AudioInputDeviceManager::shared().observe(std::move(changed));
  };
  e.isFrontAppFullScreen = [] {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& screen : X11Screens::shared().screens())
      sizes.emplace_back(static_cast<int>(std::lround(screen.frame.width)),
                         static_cast<int>(std::lround(screen.frame.height)));
    return isFrontWindowFullScreen(nullptr, static_cast<int>(::getpid()), sizes);
  };
  e.observeSharedWorkspace = true;
  return e;
}

NudgeCenter::NudgeCenter() : NudgeCenter(Environment{}) {}

NudgeCenter::NudgeCenter(Environment environment)
    : env_(std::move(environment)),
      settings_(env_.settings ? *env_.settings : SettingsStore::standard()),
      clock_(env_.clock ? *env_.clock : Clock::system()),
      main_(env_.main ? *env_.main : MainExecutor::shared()) {
  if (!env_.ownProcessIdentifier)
    env_.ownProcessIdentifier = static_cast<int>(::getpid());
}

NudgeCenter::~NudgeCenter() {
  // Ended first, so that delayed steps do not reach a centre under destruction; then the workspace
  // observer is removed.
  life_.end();
  stopObservingWorkspace();
}

void NudgeCenter::after(double secondsLater, std::function<void(NudgeCenter&)> step) {
  life_.postAfter(main_, seconds(secondsLater), std::move(step));
}

void NudgeCenter::start() {
  // A second call would count the launch twice and register the observers again.
  if (started_)
    return;
  started_ = true;
  countManualLaunch();
  watchMicrophones();
  if (!env_.workspace && env_.observeSharedWorkspace) {
    env_.workspace = &Workspace::shared(); // installed by the application before the start
    sharedWorkspace_ = true;
  }
  if (env_.workspace) {
    auto activated = life_.bindOn(
        main_, [](NudgeCenter& c, std::optional<int> pid) { c.applicationActivated(pid); });
    activationToken_ = env_.workspace->observeActivation(
        [activated](const std::optional<Workspace::Application>& app) {
          activated(app ? std::optional<int>(app->processIdentifier) : std::nullopt);
        });
  }
  after(firstEvaluation, [](NudgeCenter& c) { c.evaluate(); });
  repeatEvaluation();
}

void NudgeCenter::stopObservingWorkspace() {
  if (env_.workspace && activationToken_)
    env_.workspace->stopObserving(activationToken_);
  activationToken_ = 0;
  // Only a workspace adopted by start is let go; one given in the environment stays, and the zero
  // token makes a second call do nothing.
  if (sharedWorkspace_)
    env_.workspace = nullptr;
  sharedWorkspace_ = false;
}

void NudgeCenter::repeatEvaluation() {
  after(evaluationInterval, [](NudgeCenter& c) {
    // A round schedules the next one after its own check, so this chain has one pending round at a
    // time.
    c.evaluate();
    c.repeatEvaluation();
  });
}

void NudgeCenter::countManualLaunch() {
  if (answers(env_.isLoginItemEnabled))
    return;
  const int64_t launches = integer(settings_, manualLaunchesKey) + 1;
  settings_.set(manualLaunchesKey, launches);
  // The first counted launch only counts; from the second on the offer comes 20 s later, until it
  // has been shown once. A refused offer leaves no date, so the next manual launch tries again.
  if (launches < 2 || settings_.date(shownKey(PillNudgeKind::openAtLogin)))
    return;
  after(20, [](NudgeCenter& c) {
    // Asked again, since the login item may have been turned on during the 20 s.
    if (!c.answers(c.env_.isLoginItemEnabled))
      c.present(nudge(PillNudgeKind::openAtLogin), false);
  });
}

void NudgeCenter::applicationActivated(const std::optional<int>& processIdentifier) {
  if (processIdentifier && *processIdentifier == env_.ownProcessIdentifier)
    return;
  // This hint is for a user who is ready but has not dictated yet: signed in, set up, no words
  // counted and the hint not shown before.
  if (!isSignedIn() || !answers(env_.isOnboardingComplete) ||
      integer(settings_, totalWordsKey) != 0 || settings_.date(shownKey(PillNudgeKind::holdFn)))
    return;
  after(1.0, [](NudgeCenter& c) { c.present(nudge(PillNudgeKind::holdFn), false); });
}

void NudgeCenter::watchMicrophones() {
  const auto devices = env_.devices ? env_.devices() : std::vector<AudioInputDevice>{};
  // A missing list differs from an empty one: on the first run the microphones present are stored
  // as known, so they are not announced as new.
  if (!settings_.stringList(knownMicUIDsKey)) {
    std::vector<std::string> uids;
    for (const auto& d : devices)
      uids.push_back(d.uid);
    settings_.set(knownMicUIDsKey, uids);
  }
  // Starting without a microphone counts as already missing, so the warning appears only when the
  // devices go away later.
  micWasMissing = devices.empty();
  if (!env_.observeDevices)
    return;
  env_.observeDevices(life_.bind([](NudgeCenter& c) {
    c.microphonesChanged(c.env_.devices ? c.env_.devices() : std::vector<AudioInputDevice>{});
  }));
}

void NudgeCenter::microphonesChanged(const std::vector<AudioInputDevice>& devices) {
  if (devices.empty()) {
    if (micWasMissing)
      return;
    micWasMissing = true;
    // Forced past the limit of one nudge a day; the checks for a busy screen or recorder still
    // apply.
    present(nudge(PillNudgeKind::micMissing), true);
    return;
  }
  micWasMissing = false;
  const auto stored = settings_.stringList(knownMicUIDsKey).value_or(std::vector<std::string>{});
  std::set<std::string> known(stored.begin(), stored.end());
  std::vector<AudioInputDevice> fresh;
  for (const auto& d : devices)
    if (!known.count(d.uid))
      fresh.push_back(d);
  if (fresh.empty())
    return;
  // Stored before the offer, so a device counts as known even when it is already the chosen one or
  // the nudge is refused. Of several new devices only the last in the list is offered.
  for (const auto& d : fresh)
    known.insert(d.uid);
  settings_.set(knownMicUIDsKey, std::vector<std::string>(known.begin(), known.end()));
  const AudioInputDevice& last = fresh.back();
  const auto chosen = env_.selectedUID ? env_.selectedUID() : std::nullopt;
  if (chosen && *chosen == last.uid)
    return;
  present(newMicNudge(last), false);
}

void NudgeCenter::noteSilentTake() {
  ++silentStreak;
  // A kind that was never shown passes the day check, because daysSinceShown then returns the
  // largest number. After a refusal the streak is kept, so a third silent take in a row tries
  // again.
  if (silentStreak < 2 || daysSinceShown(PillNudgeKind::silentTakes) < 7)
    return;
  after(1.5, [](NudgeCenter& c) {
    if (c.present(nudge(PillNudgeKind::silentTakes), false))
      c.silentStreak = 0;
  });
}

void NudgeCenter::noteClipboardFallback(bool accessibilityMissing) {
  ++fallbackStreak;
  // Three fallbacks are needed, and the count goes back to 0 in showClipboardNudge once the nudge
  // was shown.
  if (fallbackStreak < 3 || daysSinceShown(PillNudgeKind::clipboardFallback) < 7)
    return;
  const PillNudge prepared = clipboardNudge(accessibilityMissing);
  after(1.5, [prepared](NudgeCenter& c) { c.showClipboardNudge(prepared); });
}

void NudgeCenter::showClipboardNudge(const PillNudge& prepared) {
  if (present(prepared, false))
    fallbackStreak = 0;
}

void NudgeCenter::takeStarted() {
  if (answers(env_.isNudgePanelVisible) && env_.dismiss)
    env_.dismiss();
}

void NudgeCenter::noteTakeDuration(double secondsHeld) {
  // A stored date stops this hint for good, so it is shown at most once.
  if (secondsHeld < longTake || settings_.date(shownKey(PillNudgeKind::tryDoubleTap)))
    return;
  after(2.0, [](NudgeCenter& c) { c.present(nudge(PillNudgeKind::tryDoubleTap), false); });
}

bool NudgeCenter::present(const PillNudge& shown, bool force) {
  if (!canShow(force))
    return false;
  if (env_.show)
    env_.show(shown);
  // The dates are written for a forced nudge too, so it uses up the day for the ordinary ones. A
  // refusal writes nothing, which is what lets callers try again.
  const SettingsStore::Date now{clock_.wallNow()};
  settings_.set(lastShownDateKey, now);
  settings_.set(shownKey(shown.kind), now);
  return true;
}

bool NudgeCenter::canShow(bool force) const {
  if (!force) {
    // The limit follows the calendar day, not 24 hours: a nudge at 23:50 allows another at 00:05.
    if (auto last = settings_.date(lastShownDateKey); last && isToday(*last))
      return false;
  }
  return !answers(env_.isRecorderRecording) && !(isPillBusy && isPillBusy()) &&
         !answers(env_.isMeetingBusy) && !answers(env_.isNudgePanelVisible) &&
         !answers(env_.isGateNoticeVisible) && !answers(env_.isCorrectionNoticeVisible) &&
         !answers(env_.isVerificationPromptVisible) && !answers(env_.isFrontAppFullScreen);
}

int64_t NudgeCenter::daysSinceShown(PillNudgeKind kind) const {
  auto shown = settings_.date(shownKey(kind));
  if (!shown)
    return std::numeric_limits<int64_t>::max();
  return daysBetween(*shown, clock_.wallNow());
}

int64_t NudgeCenter::daysBetween(WallTime from, WallTime to) const {
  auto calendar = calendarAt(env_.timeZone, from);
  if (!calendar)
    return 0;
  UErrorCode status = U_ZERO_ERROR;
  const double target = std::chrono::duration<double, std::milli>(to.time_since_epoch()).count();
  // Counts full days from the first moment's local clock time, not midnights passed: Monday 18:00
  // to Tuesday 09:00 is 0, to Wednesday 18:00 is 2. The call also moves the calendar forward, so
  // the calendar is not used again.
  const int32_t days = calendar->fieldDifference(target, UCAL_DATE, status);
  return U_SUCCESS(status) ? days : 0;
}

bool NudgeCenter::isToday(WallTime time) const {
  auto then = calendarAt(env_.timeZone, time);
  auto now = calendarAt(env_.timeZone, clock_.wallNow());
  if (!then || !now)
    return false;
  UErrorCode status = U_ZERO_ERROR;
  // The day of the year alone would match the same day of another year; year and era rule that
  // out.
  return then->get(UCAL_ERA, status) == now->get(UCAL_ERA, status) &&
         then->get(UCAL_YEAR, status) == now->get(UCAL_YEAR, status) &&
         then->get(UCAL_DAY_OF_YEAR, status) == now->get(UCAL_DAY_OF_YEAR, status);
}

std::string NudgeCenter::isoWeekID(WallTime time) const {
  auto calendar = calendarAt(env_.timeZone, time);
  if (!calendar)
    return "0-W0";
  // ISO weeks start on Monday, and the first one holds at least four days of its year. The year
  // must be the week's own: when 1 January is a Friday it still belongs to week 53 of the year
  // before, and the calendar year would give that week two ids.
  calendar->setFirstDayOfWeek(UCAL_MONDAY);
  calendar->setMinimalDaysInFirstWeek(4);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t year = calendar->get(UCAL_YEAR_WOY, status);
  const int32_t week = calendar->get(UCAL_WEEK_OF_YEAR, status);
  if (U_FAILURE(status))
    return "0-W0";
  return std::to_string(year) + "-W" + std::to_string(week);
}

// --- Usage ---

void NudgeCenter::recordDictatedWords(const std::string& text) {
  // Reset before the words are counted, so a text without words ends the silent streak too but
  // leaves totals and dates alone.
  silentStreak = 0;
  const auto n = static_cast<int64_t>(countWords(text));
  if (n <= 0)
    return;
  const int64_t total = integer(settings_, totalWordsKey) + n;
  settings_.set(totalWordsKey, total);
  const WallTime now = clock_.wallNow();
  const std::string week = isoWeekID(now);
  // The week's counter starts over when the stored id is not this week's, before the new words are
  // added. With 300 words from last week and 20 now, the new week holds 20.
  if (settings_.string(weekIdKey) != week) {
    settings_.set(weekIdKey, week);
    settings_.set(weekWordsKey, int64_t(0));
  }
  settings_.set(weekWordsKey, integer(settings_, weekWordsKey) + n);
  settings_.set(lastUseDateKey, SettingsStore::Date{now});
  settings_.set(lapseStageKey, int64_t(0));
  const int64_t reached = integer(settings_, milestoneReachedKey);
  // Takes the first threshold in the list that lies above reached and that the total has met, one
  // per call. With reached at 0, 990 words before and 20 new ones, 1010 meets a threshold of 1000.
  // The stored value rises only once the milestone was shown, so a refused one comes up again at
  // the next dictation.
  for (int64_t threshold : thresholds) {
    if (reached < threshold && total >= threshold) {
      after(1.5, [threshold](NudgeCenter& c) { c.showMilestone(threshold); });
      return;
    }
  }
}

void NudgeCenter::showMilestone(int64_t threshold) {
  if (present(milestoneNudge(threshold), false))
    settings_.set(milestoneReachedKey, threshold);
}

bool NudgeCenter::remindsThisMorning() const {
  if (!answers(env_.isOnboardingComplete) ||
      !settings_.boolean(OnboardingContainerModel::remindEachMorningKey).value_or(true))
    return false;
  auto calendar = calendarAt(env_.timeZone, clock_.wallNow());
  UErrorCode status = U_ZERO_ERROR;
  // Without a calendar the hour is -1, which lies before the morning. The start hour belongs to
  // the window, the end hour does not.
  const int32_t hour = calendar ? calendar->get(UCAL_HOUR_OF_DAY, status) : -1;
  if (U_FAILURE(status) || hour < morningReminderHour || hour >= morningReminderEndHour)
    return false;
  // After a week away the lapse reminders speak instead (the last of them is the last nudge).
  const auto shown = settings_.date(shownKey(PillNudgeKind::morningReminder));
  // Needs a last use that was not today and lies less than 7 full days back: yesterday's
  // qualifies, one from eight days ago does not. A user who has never dictated gets no reminder.
  const auto used = settings_.date(lastUseDateKey);
  return used && !isToday(*used) && daysBetween(*used, clock_.wallNow()) < 7 &&
         !(shown && isToday(*shown));
}

void NudgeCenter::evaluate() {
  const WallTime now = clock_.wallNow();
  // The morning reminder goes first, then the lapse reminders, then the weekly summary. The first
  // one shown ends the round; a refused one passes on to the next check.
  if (remindsThisMorning() && present(nudge(PillNudgeKind::morningReminder), false))
    return;
  if (auto lastUse = settings_.date(lastUseDateKey);
      lastUse && answers(env_.isOnboardingComplete)) {
    // A clock set back would give negative days, which are taken as 0.
    const int64_t days = std::max<int64_t>(0, daysBetween(*lastUse, now));
    const int64_t stage = integer(settings_, lapseStageKey);
    // The stage is 0 after a dictation, 1 once weekOff was shown and 2 once lastNudge was. After
    // 15 days at stage 0 the last nudge comes straight away; at stage 2 neither branch applies, so
    // the lapse reminders stay silent until the next dictation.
    if (days >= 14 && stage <= 1) {
      if (present(nudge(PillNudgeKind::lastNudge), false)) {
        settings_.set(lapseStageKey, int64_t(2));
        return;
      }
    } else if (days >= 7 && stage <= 0) {
      if (present(nudge(PillNudgeKind::weekOff), false)) {
        settings_.set(lapseStageKey, int64_t(1));
        return;
      }
    }
  }
  auto calendar = calendarAt(env_.timeZone, now);
  if (!calendar)
    return;
  UErrorCode status = U_ZERO_ERROR;
  const bool fridayAfternoon = calendar->get(UCAL_DAY_OF_WEEK, status) == UCAL_FRIDAY &&
                               calendar->get(UCAL_HOUR_OF_DAY, status) >= 16;
  const std::string week = isoWeekID(now);
  const int64_t words = settings_.string(weekIdKey) == week ? integer(settings_, weekWordsKey) : 0;
  // Due on Fridays from 16:00 to midnight, once a week. The week id is stored only after a show,
  // so a refused summary is tried again in later rounds of the same day.
  if (fridayAfternoon && words > 0 && settings_.string(weeklySummaryWeekKey) != week) {
    if (present(weeklySummaryNudge(words), false))
      settings_.set(weeklySummaryWeekKey, week);
  }
}

} // namespace orv
