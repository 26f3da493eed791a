/*
 * Plays a desktop from memory: setters script the state, getters return copies of it, and opened
 * URLs and activation requests pile up in lists that can be read back. One mutex guards all of it.
 * Callbacks are copied or moved out under the lock and run after it is released, on the caller's
 * thread, so they may call back into the same object.
 */
#include "platform/workspace/ScriptedWorkspace.h"

#include <algorithm>

namespace orv {

std::optional<Workspace::Application> ScriptedWorkspace::frontmostApplication() const {
  std::lock_guard lock(mutex_);
  return front_;
}

std::vector<Workspace::RunningApplication> ScriptedWorkspace::runningApplications() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void ScriptedWorkspace::setRunningApplications(std::vector<RunningApplication> apps) {
  std::lock_guard lock(mutex_);
  running_ = std::move(apps);
}

int ScriptedWorkspace::observeActivation(ActivationObserver observer) {
  std::lock_guard lock(mutex_);
  // The first observer gets token 1, the next 2; an erased token is not handed out again.
  observers_[nextToken_] = std::move(observer);
  return nextToken_++;
}

void ScriptedWorkspace::stopObserving(int token) {
  std::lock_guard lock(mutex_);
  observers_.erase(token);
}

bool ScriptedWorkspace::openURL(const std::string& url) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the result is looked at, so a refused URL shows up in openedURLs() too.
    opened_.push_back(url);
    if (!openResult_)
      return false;
    handler = openHandler_;
  }
  if (handler)
    handler(url);
  return true;
}

bool ScriptedWorkspace::openURLReportingFailure(const std::string& url,
                                                std::function<void()> failed) {
  {
    std::lock_guard lock(mutex_);
    // Stored before the URL is opened, so an open handler may already call failOpenedURL(). A
    // later call replaces a callback that has not run.
    openFailed_ = std::move(failed);
  }
  return openURL(url);
}

void ScriptedWorkspace::failOpenedURL() {
  std::function<void()> failed;
  {
    std::lock_guard lock(mutex_);
    failed = std::move(openFailed_);
    // A moved-from std::function has no specified value; clearing it makes a second call do
    // nothing.
    openFailed_ = nullptr;
  }
  if (failed)
    failed();
}

void ScriptedWorkspace::setOpenURLHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  openHandler_ = std::move(handler);
}

void ScriptedWorkspace::setFrontmost(std::optional<Application> app) {
  std::lock_guard lock(mutex_);
  front_ = std::move(app);
}

void ScriptedWorkspace::activate(std::optional<Application> app) {
  std::vector<ActivationObserver> observers;
  {
    std::lock_guard lock(mutex_);
    // Set before anyone is told, so an observer that asks frontmostApplication() gets the new
    // application.
    front_ = app;
    for (auto& [token, observer] : observers_)
      observers.push_back(observer);
  }
  for (auto& observer : observers)
    observer(app);
}

void ScriptedWorkspace::setOpenURLResult(bool ok) {
  std::lock_guard lock(mutex_);
  openResult_ = ok;
}

std::vector<std::string> ScriptedWorkspace::openedURLs() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

bool ScriptedWorkspace::activate(const Application& app) {
  bool follows;
  {
    std::lock_guard lock(mutex_);
    activations_.push_back(app);
    follows = activationFollows_;
  }
  // The explicit optional picks the notifying overload; passing `app` itself would call this
  // method again without end.
  if (follows)
    activate(std::optional<Application>(app));
  return true;
}

bool ScriptedWorkspace::isRunning(const Application& app) const {
  std::lock_guard lock(mutex_);
  // An identifier that was not marked counts as running, even 0, which the base class calls gone.
  return std::find(terminated_.begin(), terminated_.end(), app.processIdentifier) ==
         terminated_.end();
}

std::vector<Workspace::Application> ScriptedWorkspace::activationRequests() const {
  std::lock_guard lock(mutex_);
  return activations_;
}

void ScriptedWorkspace::setActivationFollows(bool follows) {
  std::lock_guard lock(mutex_);
  activationFollows_ = follows;
}

void ScriptedWorkspace::setTerminated(int processIdentifier) {
  std::lock_guard lock(mutex_);
  terminated_.push_back(processIdentifier);
}

size_t ScriptedWorkspace::observerCount() const {
  std::lock_guard lock(mutex_);
  return observers_.size();
}

} // namespace orv
