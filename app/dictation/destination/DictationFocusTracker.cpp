/*
 * Follows which application and site are in front while a take runs, then turns that into a style
 * or a question. start() seeds the state from the frontmost application and subscribes to
 * activations; an accepted activation passes through record() and then lookUpHost(), whose answer
 * comes back through applyHost(). styleDecision() refreshes the host first and then judges
 * current_ and visited_. Activations and host answers are posted to the main executor and reach
 * the tracker through a weak handle, so one that outlives it does nothing.
 */
#include "app/dictation/destination/DictationFocusTracker.h"

#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/SourceContextStyle.h"

#include <algorithm>

#include <unistd.h>

namespace orv {

// self_ is the only lasting strong reference to this handle, so the weak copies held by posted
// work expire when the tracker is destroyed.
DictationFocusTracker::DictationFocusTracker(Environment environment)
    : env_(std::move(environment)), self_(std::make_shared<DictationFocusTracker*>(this)) {}

DictationFocusTracker::~DictationFocusTracker() {
  stop();
}

// Stopping first keeps a restart from leaving two observers registered. The callback is stored
// before the first record(), so the application already in front is reported too.
void DictationFocusTracker::start(ChangeCallback onChange) {
  stop();
  onChange_ = std::move(onChange);
  visited_.clear();
  current_.reset();
  if (auto front = NoteSourceContext::frontmostApplication(env_.workspace)) {
    record(*front);
    lookUpHost(*front);
  }
  std::weak_ptr<DictationFocusTracker*> weak = self_;
  Executor& main = env_.main;
  // The workspace may call from its own thread: nothing is touched before the hop.
  observer_ = env_.workspace.observeActivation(
      [weak, &main](const std::optional<Workspace::Application>& app) {
        main.post([weak, app] {
          if (auto self = weak.lock())
            (*self)->applicationDidActivate(app);
        });
      });
}

// visited_ and current_ are kept, so a decision can still be made after stopping; start() is what
// clears them.
void DictationFocusTracker::stop() {
  if (observer_)
    env_.workspace.stopObserving(*observer_);
  observer_.reset();
  onChange_ = nullptr;
  hostTask_.reset();
}

void DictationFocusTracker::applicationDidActivate(
    const std::optional<Workspace::Application>& app) {
  // Without observer_ the tracker is stopped, and an activation posted earlier but run only now is
  // dropped.
  if (!observer_ || !app || !app->localizedName || app->localizedName->empty())
    return;
  if (app->bundleIdentifier == std::optional(env_.ownBundleIdentifier) ||
      (app->processIdentifier != 0 && app->processIdentifier == env_.ownProcessIdentifier))
    return; // our own windows never change the destination
  NoteSourceContext source{*app->localizedName, app->bundleIdentifier, std::nullopt};
  record(source);
  lookUpHost(source);
}

// Visits to applications A, B and A again leave A and B in visited_, current_ back at A, and three
// reports to the callback.
void DictationFocusTracker::record(const NoteSourceContext& source) {
  const bool seen = std::any_of(visited_.begin(), visited_.end(), [&](const NoteSourceContext& v) {
    return v.bundleIdentifier == source.bundleIdentifier;
  });
  if (!seen)
    visited_.push_back(source);
  const std::optional<std::string> currentId = current_ ? current_->bundleIdentifier : std::nullopt;
  if (source.bundleIdentifier == currentId)
    return; // another window or tab of the same application
  current_ = source;
  if (onChange_)
    onChange_(current_);
}

// Asks the workspace afresh, because the front application may have changed since the source was
// recorded. A mismatch gives none, so one application's host is not credited to another.
std::optional<Workspace::Application>
DictationFocusTracker::frontmostBrowser(const std::optional<std::string>& bundleIdentifier) const {
  if (!bundleIdentifier || !browserBundleIdentifiers().count(*bundleIdentifier))
    return std::nullopt;
  auto front = env_.workspace.frontmostApplication();
  if (!front || front->bundleIdentifier != bundleIdentifier)
    return std::nullopt;
  return front;
}

void DictationFocusTracker::lookUpHost(const NoteSourceContext& source) {
  // Cancelled before the browser test, so moving to an ordinary application also drops the lookup
  // still running for the previous one.
  hostTask_.reset();
  const auto browser = frontmostBrowser(source.bundleIdentifier);
  if (!browser)
    return;
  // The number means nothing; only the lifetime counts. Once this method returns hostTask_ is the
  // sole owner, so resetting or replacing it expires `pending`.
  auto task = std::make_shared<int>(0);
  hostTask_ = task;
  std::weak_ptr<int> pending = task;
  const auto bundle = source.bundleIdentifier;
  Executor& main = env_.main;
  auto apply = [pending, bundle](DictationFocusTracker& t, std::optional<std::string> host) {
    if (!pending.expired()) // not cancelled by a newer lookup or a stop
      t.applyHost(normalizedWebHost(host), bundle);
  };
  std::weak_ptr<DictationFocusTracker*> weak = self_;
  // May run on any thread, so it only posts. The executor is captured by reference and must
  // outlive every outstanding answer.
  auto answered = [weak, apply, &main](std::optional<std::string> host) {
    main.post([weak, apply, host] {
      if (auto self = weak.lock())
        apply(**self, host);
    });
  };
  if (env_.browserHost)
    env_.browserHost(browser->processIdentifier, answered);
  else
    answered(std::nullopt);
}

void DictationFocusTracker::applyHost(const std::optional<std::string>& host,
                                      const std::optional<std::string>& bundleIdentifier) {
  const std::optional<std::string> currentId = current_ ? current_->bundleIdentifier : std::nullopt;
  // An answer for an application that is no longer current is dropped, and an unchanged host
  // causes no second report.
  if (bundleIdentifier != currentId || !current_ || current_->host == host)
    return;
  current_->host = host; // no host clears one found earlier
  for (NoteSourceContext& v : visited_)
    if (v.bundleIdentifier == bundleIdentifier) {
      v.host = host;
      break;
    }
  if (onChange_)
    onChange_(current_);
}

// With no browser in front `done` runs at once, before this method returns; otherwise it runs on
// the main executor after the host is applied. It is not called if the tracker is destroyed first.
// Unlike lookUpHost() this request has no cancel token, so a newer lookup does not suppress
// `done`.
void DictationFocusTracker::refreshCurrentHost(std::function<void()> done) {
  const auto browser = current_ ? frontmostBrowser(current_->bundleIdentifier) : std::nullopt;
  if (!browser)
    return done();
  hostTask_.reset();
  const auto bundle = current_->bundleIdentifier;
  Executor& main = env_.main;
  std::weak_ptr<DictationFocusTracker*> weak = self_;
  auto answered = [weak, bundle, done, &main](std::optional<std::string> host) {
    main.post([weak, bundle, host, done] {
      if (auto self = weak.lock()) {
        (*self)->applyHost(normalizedWebHost(host), bundle);
        done();
      }
    });
  };
  if (env_.browserHost)
    env_.browserHost(browser->processIdentifier, answered);
  else
    answered(std::nullopt);
}

// A current coding tool with a suggested kind wins even after several visits. Otherwise two or
// more visited applications lead to a question, and a lone one is decided by its suggestion if it
// has one. Capturing `this` works because refreshCurrentHost() calls back only while the tracker
// exists.
void DictationFocusTracker::styleDecision(std::function<void(StyleDecision)> done) {
  refreshCurrentHost([this, done] {
    if (current_) {
      const auto kind = suggestedPocket(current_);
      if (kind && env_.isCodingTool && env_.isCodingTool(*current_))
        return done(StyleDecision::confident(*kind, *current_));
    }
    if (visited_.size() < 2) {
      if (current_)
        if (auto kind = suggestedPocket(current_))
          return done(StyleDecision::confident(*kind, *current_));
      const std::string name = current_ ? shownSourceName(*current_) : "that window";
      return done(StyleDecision::ask("There is no obvious style for " + name + "."));
    }
    done(StyleDecision::ask("You moved between " + joinedNames(visited_) + " while talking."));
  });
}

int DictationFocusTracker::currentProcessIdentifier() {
  return int(::getpid());
}

std::string DictationFocusTracker::joinedNames(const std::vector<NoteSourceContext>& visited) {
  std::string names;
  for (size_t i = 0; i < visited.size(); ++i) {
    if (i > 0)
      names += i + 1 == visited.size() ? " and " : ", ";
    names += visited[i].appName;
  }
  return names;
}

// With limit 3, first A and visited sources suggesting B then A, the backward walk skips the
// repeated A and adds B, and the default order fills the third place.
std::vector<PocketType>
DictationFocusTracker::styleChoices(std::optional<PocketType> first,
                                    const std::vector<NoteSourceContext>& visited, size_t limit) {
  std::vector<PocketType> list;
  appendStyleChoice(first, list, limit);
  for (auto it = visited.rbegin(); it != visited.rend(); ++it)
    appendStyleChoice(suggestedPocket(*it), list, limit);
  for (PocketType kind : defaultPocketOrder())
    appendStyleChoice(kind, list, limit);
  return list;
}

// Leaves the list untouched for an absent, custom or repeated kind or a full list, so callers need
// no checks of their own.
void DictationFocusTracker::appendStyleChoice(std::optional<PocketType> kind,
                                              std::vector<PocketType>& list, size_t limit) {
  if (!kind || *kind == PocketType::custom || list.size() >= limit)
    return;
  if (std::find(list.begin(), list.end(), *kind) != list.end())
    return;
  list.push_back(*kind);
}

} // namespace orv
