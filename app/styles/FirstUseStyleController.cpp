/*
 * Runs the style question from its first test to the stored answer. askIfNeeded settles the host
 * of a browser tab, builds the question with makeAsk and hands it on only if no style, sample or
 * earlier question is found for it. present shows the card and routes the model's onFinish into
 * finish, which closes the card, waits for the focus to return and then runs the completion.
 * Nothing of the answer is stored on that path: record does it, and needs the same question that
 * was presented. Delayed steps hold a weak reference to life_, so they lapse with the controller.
 */
#include "app/styles/FirstUseStyleController.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/StyleApp.h"
#include "base/Log.h"

#include <algorithm>

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {

namespace {

FirstUseStyleController* sharedController = nullptr;

// Two positive process identifiers decide alone, so two running copies with one bundle identifier
// count as different. If either is not positive, for example 0 against 412, the bundle identifiers
// must be present and equal.
bool sameApplication(const Workspace::Application& a, const Workspace::Application& b) {
  if (a.processIdentifier > 0 && b.processIdentifier > 0)
    return a.processIdentifier == b.processIdentifier;
  return a.bundleIdentifier && a.bundleIdentifier == b.bundleIdentifier;
}

// A missing completion flag reads as complete, so only a stored false blocks; a replay blocks even
// when the flag is true.
bool onboardingBlocks(const SettingsStore& settings) {
  return !settings.boolean("currentUserOnboardingComplete").value_or(true) ||
         settings.boolValue("isReplayingOnboarding");
}

std::optional<std::string> summaryOf(const std::string& key, const SettingsStore& settings) {
  if (auto destination = AppStyleGuide::destination(key, settings))
    return destination->summary;
  return std::nullopt;
}

} // namespace

// Wraps a step that captures the controller, so that it does nothing after destruction. The lambda
// is mutable because a step may move its captures out, as the one in waitForReturn does.
template <class F> std::function<void()> FirstUseStyleController::weakly(F f) {
  std::weak_ptr<int> life = life_;
  return [life, f = std::move(f)]() mutable {
    if (life.lock())
      f();
  };
}

// The model takes the pasteboard from env_, not from the parameter, which has been moved from by
// then. This relies on env_ being declared before model_.
FirstUseStyleController::FirstUseStyleController(Environment environment)
    : env_(std::move(environment)), model_(env_.pasteboard) {
  if (env_.ownBundleIdentifier.empty())
    env_.ownBundleIdentifier = ORV_BUNDLE_ID;
}

FirstUseStyleController::~FirstUseStyleController() {
  if (sharedController == this)
    sharedController = nullptr;
  // The panel is shared and may outlive the controller, so its key handler is taken off here.
  if (panel_)
    panel_->removeKeyMonitor();
}

FirstUseStyleController* FirstUseStyleController::shared() {
  return sharedController;
}

void FirstUseStyleController::setShared(FirstUseStyleController* controller) {
  sharedController = controller;
}

// Matched as whole identifiers, unlike the coding targets, which are matched by prefix.
const std::set<std::string>& FirstUseStyleController::systemApps() {
  static const std::set<std::string> apps{"com.apple.finder",
                                          "com.apple.dock",
                                          "com.apple.loginwindow",
                                          "com.apple.Spotlight",
                                          "com.apple.systempreferences",
                                          "com.apple.SystemSettings"};
  return apps;
}

// The result also steers record: for "other", pasted samples are kept under the sample key but no
// application style is created.
FirstUseStyle::PasteKind FirstUseStyleController::kindOf(std::optional<PocketType> pocket) {
  if (!pocket)
    return FirstUseStyle::PasteKind::other;
  switch (*pocket) {
  case PocketType::email:
    return FirstUseStyle::PasteKind::email;
  case PocketType::text:
  case PocketType::social:
    return FirstUseStyle::PasteKind::message;
  default:
    return FirstUseStyle::PasteKind::other;
  }
}

// Covers what can be told from the application alone. The coding test uses the summary filed under
// the bundle identifier; askIfNeeded repeats it with the summary filed under the question's own
// key, which can belong to a site.
bool FirstUseStyleController::shouldAsk(const NoteSourceContext& context) const {
  if (context.appName.empty() || !context.bundleIdentifier || context.bundleIdentifier->empty())
    return false;
  const std::string& bundle = *context.bundleIdentifier;
  if (bundle == env_.ownBundleIdentifier || systemApps().contains(bundle))
    return false;
  if (FirstUseStyle::isCodingTarget(bundle, summaryOf(bundle, env_.settings)))
    return false;
  return !onboardingBlocks(env_.settings);
}

void FirstUseStyleController::askIfNeeded(const NoteSourceContext& context,
                                          std::optional<int> processIdentifier,
                                          std::function<void(std::optional<Ask>)> done) {
  const bool browser = isBrowserBundleIdentifier(context.bundleIdentifier.value_or(""));
  // Takes its context as a parameter because a browser's context may get a fresh host before the
  // decision is made.
  auto decide = [this, browser, done](const NoteSourceContext& context) {
    const Ask ask = makeAsk(context);
    const auto askSummary = summaryOf(ask.askKey, env_.settings);
    // A style linked to one of the ids is enough to refuse, even if the context itself leads to
    // none.
    const bool linked = env_.personStyles.styleForContext(context).has_value() ||
                        std::any_of(ask.ids.begin(), ask.ids.end(), [&](const std::string& id) {
                          return env_.personStyles.styleIDForApp(id).has_value();
                        });
    std::vector<std::string> askedKeys = ask.ids;
    askedKeys.push_back(ask.askKey);
    // A browser needs both a known host and a destination for the question's key, so an unlisted
    // site is never asked about, while an unlisted application can be.
    const bool refuse =
        !shouldAsk(context) ||
        FirstUseStyle::isCodingTarget(context.bundleIdentifier, askSummary) ||
        (browser && (!AppStyleGuide::destination(ask.askKey, env_.settings) || !context.host)) ||
        onboardingBlocks(env_.settings) || linked || ask.askKey.empty() ||
        FirstUseStyle::hasExplicitPick(ask.ids, env_.settings) ||
        env_.personalStyles.hasPastedSamples(ask.sampleKey) ||
        FirstUseStyle::wasAsked(askedKeys, env_.settings);
    done(refuse ? std::nullopt : std::optional<Ask>(ask));
  };
  // The tab may have changed since the context was taken, so the host is looked up again. If no
  // host comes back, the decision sees none and refuses. Without a process identifier the
  // context's own host is used.
  if (browser && processIdentifier) {
    liveBrowserHost(
        *processIdentifier, browserHostDeadline,
        [weak = std::weak_ptr<int>(life_), decide, context](std::optional<std::string> host) {
          if (!weak.lock())
            return;
          NoteSourceContext live = context;
          live.host = host; // replaced, also by nothing
          decide(live);
        });
    return;
  }
  decide(context);
}

void FirstUseStyleController::liveBrowserHost(
    int processIdentifier, double deadline, std::function<void(std::optional<std::string>)> done) {
  // First of the detector's answer and the deadline wins; the timer is cancelled when the answer
  // wins, and a late answer finds the race decided and is dropped.
  struct Race {
    bool decided = false;
    Cancellable timer;
    std::function<void(std::optional<std::string>)> done;
  };
  auto race = std::make_shared<Race>();
  race->done = std::move(done);
  auto settle = [race](std::optional<std::string> host) {
    if (race->decided)
      return;
    race->decided = true;
    race->timer.cancel();
    // Moved out so that a detector still holding its callback after the deadline does not keep the
    // caller's callback alive.
    auto finish = std::move(race->done);
    finish(std::move(host));
  };
  // The timer is set before the lookup starts, so that an answer given during the call itself
  // finds a timer to cancel.
  race->timer = env_.main.postAfter(seconds(deadline), [settle] { settle(std::nullopt); });
  if (!env_.browserHost)
    return; // only the deadline answers
  env_.browserHost(processIdentifier,
                   [settle](std::optional<std::string> host) { settle(normalizedWebHost(host)); });
}

// Gathers every id under which this destination may be filed. With key "a", destination id "b" and
// a built-in row holding "b" and "c", ids becomes a, b, c and askKey is the row's first id, "b".
FirstUseStyleController::Ask
FirstUseStyleController::makeAsk(const NoteSourceContext& context) const {
  const std::string key = destinationKey(context.bundleIdentifier, context.host);
  const auto destination = AppStyleGuide::destination(key, env_.settings);
  const StyleApp* match = nullptr;
  for (const auto& app : StyleApp::builtIn()) {
    const auto holds = [&](const std::string& id) {
      return std::find(app.ids.begin(), app.ids.end(), id) != app.ids.end();
    };
    // The row may list the raw key or the id of the destination it resolves to; the first row that
    // fits wins.
    if (holds(key) || (destination && holds(destination->id))) {
      match = &app;
      break;
    }
  }
  Ask ask;
  std::vector<std::string> candidates{key, destination ? destination->id : std::string()};
  if (match)
    candidates.insert(candidates.end(), match->ids.begin(), match->ids.end());
  // Drops empty ids and repeats but keeps the order, so the destination key, when not empty, stays
  // first.
  for (const auto& id : candidates)
    if (!id.empty() && std::find(ask.ids.begin(), ask.ids.end(), id) == ask.ids.end())
      ask.ids.push_back(id);
  const bool browser = isBrowserBundleIdentifier(context.bundleIdentifier.value_or(""));
  if (match) {
    ask.askKey = !match->ids.empty() ? match->ids.front() : destination ? destination->id : key;
    ask.name = match->name;
  } else if (destination) {
    ask.askKey = destination->id;
    ask.name = destination->name;
  } else {
    ask.askKey = key;
    const auto host = normalizedWebHost(context.host);
    ask.name = browser && host ? *host : context.appName;
  }
  ask.kind = kindOf(suggestedPocket(context, env_.settings));
  ask.sampleKey = PersonalStyleStore::appKey(context);
  // Both flags are read by record when a preset is chosen: one lets it store a custom name, the
  // other has it remember the application for the settings.
  ask.needsCustomRow = !destination;
  ask.needsSettingsRow = !match;
  ask.context = context;
  return ask;
}

std::optional<Screen> FirstUseStyleController::targetScreen() const {
  return env_.screens.activeScreen();
}

FirstUseStyleModel::Size FirstUseStyleController::notchSize(const Screen& screen) {
  // Linux knows no auxiliary top areas beside a notch: a notched screen takes the fallback width.
  if (screen.topSafeAreaInset > 0)
    return {fallbackNotchWidth, screen.topSafeAreaInset};
  // Frames are bottom-up, so the difference of the top edges is the height of a bar at the top.
  // With edges at 1080 and 1050 it is 30; with 1070 it would be 10, and 24 is used.
  return {fallbackNotchWidth, std::max(24.0, screen.frame.maxY() - screen.visibleFrame.maxY())};
}

// Returns the first word: "  Sam Lee" starts at 2, the next space is at 5, so three characters are
// taken. Without a later space the rest of the name is returned.
std::string FirstUseStyleController::userShortName() const {
  std::string name = env_.settings.string("userName").value_or("");
  if (name.empty() && env_.accountFullName)
    name = env_.accountFullName();
  const size_t start = name.find_first_not_of(' ');
  if (start == std::string::npos)
    return name;
  return name.substr(start, name.find(' ', start) - start);
}

void FirstUseStyleController::present(const Ask& ask,
                                      const std::optional<Workspace::Application>& returnApp,
                                      Completion completion) {
  // Checked before anything is recorded, so a question that had no screen can still be asked
  // later.
  const auto screen = targetScreen();
  if (!screen) {
    if (completion)
      completion(Outcome::ofSkip());
    return;
  }
  std::vector<std::string> keys = ask.ids;
  keys.push_back(ask.askKey);
  // Marked on showing, not on answering, so a card that is closed without an answer is not shown
  // again for these keys.
  FirstUseStyle::markAsked(keys, env_.settings);
  if (env_.dismissMoments)
    env_.dismissMoments();
  completion_ = std::move(completion); // a pending one is released uncalled
  returnApp_ = returnApp;
  const auto notch = notchSize(*screen);
  if (!panel_)
    buildPanel();
  // The completion and return application are already set, so finish can deliver the skip and give
  // the focus back as usual.
  if (!panel_) {
    finish(Outcome::ofSkip());
    return;
  }
  model_.load(ask, userShortName());
  model_.notch.set(notch);
  model_.reduceMotion.set(env_.reduceMotion && env_.reduceMotion());
  std::weak_ptr<int> life = life_;
  model_.onFinish = [this, life](const Outcome& outcome) {
    if (life.lock())
      finish(outcome);
  };
  // With a 30 point notch on a screen 1920 wide from 0 and topped at 1080, the panel is 330 high
  // at x 680, y 750, and the card is 500 by 266.
  const double height = panelHeight + notch.height;
  panel_->setFrame(
      {screen->frame.midX() - panelWidth / 2, screen->frame.maxY() - height, panelWidth, height});
  panel_->setCardSize({cardWidth, notch.height + cardExtraHeight});
  panel_->setAllowsKey(true);
  panel_->makeKeyAndOrderFront();
  installKeyMonitor();
  // Opening is posted as a separate change, so it comes after this call has put the closed card on
  // screen.
  model_.isOpen.set(false);
  env_.main.post(weakly([this] { model_.isOpen.set(true); }));
}

void FirstUseStyleController::buildPanel() {
  if (env_.makePanel)
    panel_ = env_.makePanel(*this);
}

// Needs a panel. The earlier monitor goes first, so repeated presentations do not stack handlers.
void FirstUseStyleController::installKeyMonitor() {
  removeKeyMonitor();
  std::weak_ptr<int> life = life_;
  panel_->installKeyMonitor(
      [this, life](const KeyDown& key) { return life.lock() && handleKeyDown(key); });
  keyMonitor_ = true;
}

void FirstUseStyleController::removeKeyMonitor() {
  if (panel_ && keyMonitor_)
    panel_->removeKeyMonitor();
  keyMonitor_ = false;
}

// Return and Enter count only in the read stage and otherwise pass through, as does V unless Ctrl
// alone is held. Escape is swallowed even when no handler is left.
bool FirstUseStyleController::handleKeyDown(const KeyDown& key) {
  if (!panel_ || !panel_->isVisible())
    return false;
  switch (key.keyCode) {
  case keyV:
    if (!key.onlyCommand)
      return false;
    model_.pasteFromClipboard();
    return true;
  case keyReturn:
  case keyEnter:
    if (model_.stage.get() != FirstUseStyleModel::Stage::read)
      return false;
    model_.confirm();
    return true;
  case keyEscape:
    if (model_.onFinish) {
      // A copy, because finish reaches close, which clears onFinish while it is still running.
      const auto finishing = model_.onFinish;
      finishing(Outcome::ofSkip());
    }
    return true;
  default:
    return false;
  }
}

void FirstUseStyleController::finish(const Outcome& outcome) {
  if (!completion_)
    return; // delivered once
  // Emptied before anything else runs, so a second finish returns early and the completion may
  // itself present a new question.
  Completion completion = std::exchange(completion_, nullptr);
  close();
  const auto app = takeReturnApp();
  if (!app || !env_.workspace.isRunning(*app)) {
    completion(outcome);
    return;
  }
  returnFocus(*app, [completion, outcome] { completion(outcome); });
}

bool FirstUseStyleController::isThisAppActive() const {
  return env_.isActive && env_.isActive();
}

void FirstUseStyleController::returnFocus(const Workspace::Application& app,
                                          std::function<void()> then) {
  // An application already in front is activated again only if this one still holds the input
  // focus.
  const auto front = env_.workspace.frontmostApplication();
  if (front && sameApplication(*front, app)) {
    if (isThisAppActive())
      env_.workspace.activate(app);
  } else {
    env_.workspace.activate(app);
  }
  waitForReturn(app, std::move(then), 0);
}

// Looks at once and then after each 50 ms wait. On the look numbered 10, about 500 ms in, it runs
// the step even if the focus has not come back, so the caller is not held up forever.
void FirstUseStyleController::waitForReturn(Workspace::Application app, std::function<void()> then,
                                            int looks) {
  const auto front = env_.workspace.frontmostApplication();
  const bool back = front && sameApplication(*front, app) && !isThisAppActive();
  if (back || looks >= returnChecks) {
    if (then)
      then();
    return;
  }
  env_.main.postAfter(std::chrono::milliseconds(50),
                      weakly([this, app, then = std::move(then), looks]() mutable {
                        waitForReturn(app, std::move(then), looks + 1);
                      }));
}

// Leaves completion_ and returnApp_ untouched: finish takes them itself, and other callers use
// dropCompletion and takeReturnApp.
void FirstUseStyleController::close() {
  removeKeyMonitor();
  model_.onFinish = nullptr;
  model_.isOpen.set(false);
  if (panel_) {
    panel_->setAllowsKey(false);
    panel_->orderOut();
  }
}

void FirstUseStyleController::record(const Outcome& outcome, const Ask& ask) {
  std::vector<std::string> keys = ask.ids;
  keys.push_back(ask.askKey);
  FirstUseStyle::markAsked(keys, env_.settings);
  switch (outcome.kind) {
  case Outcome::Case::skip:
    return;
  case Outcome::Case::pasted: {
    for (const auto& sample : outcome.samples)
      env_.personalStyles.addPasted(sample, ask.sampleKey);
    // The samples are already stored under the sample key; only emails and messages go on to a
    // style shared by all the ids.
    if (ask.kind == FirstUseStyle::PasteKind::other)
      return;
    const PersonStyle style = env_.personStyles.findOrCreateAppStyle(ask.ids, ask.name);
    env_.personStyles.addSamples(outcome.samples, PersonStyle::Sample::Source::pasted, style.id);
    return;
  }
  case Outcome::Case::preset: {
    const auto& bundle = ask.context.bundleIdentifier;
    // A browser is left out because the question's name can be the site's host, which would then
    // label the whole browser.
    if (ask.needsCustomRow && bundle && !bundle->empty() && !isBrowserBundleIdentifier(*bundle))
      AppStyleGuide::setCustomAppName(*bundle, ask.name, env_.settings);
    env_.personStyles.setStyleForApps(std::nullopt, ask.ids);
    // Written under every id, so a lookup by key, destination or built-in row finds the same tone.
    // Choosing "friendly" stores Tone::loose for each.
    for (const auto& id : ask.ids)
      AppStyleGuide::setTone(OnboardingStylePresets::tone(outcome.preset), id, env_.settings);
    // From now on askIfNeeded refuses any question that shares one of these ids.
    FirstUseStyle::markExplicitPick(ask.ids, env_.settings);
    if (ask.needsSettingsRow)
      FirstUseStyle::rememberApp(ask.askKey, ask.name, env_.settings);
    return;
  }
  }
}

} // namespace orv
