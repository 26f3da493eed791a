#include "platform/workspace/ScriptedWorkspace.h"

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
    opened_.push_back(url);
    if (!openResult_)
      return false;
    handler = openHandler_;
  }
  if (handler)
    handler(url);
  return true;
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

} // namespace orv
