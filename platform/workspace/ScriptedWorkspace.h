#pragma once

#include "platform/workspace/Workspace.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace orv {

// A workspace driven by a test: it sets the front application, and activate() notifies the
// observers on the calling thread; opened URLs are recorded, and a test may play the browser
// that opens them.
class ScriptedWorkspace final : public Workspace {
public:
  std::optional<Application> frontmostApplication() const override;
  int observeActivation(ActivationObserver observer) override;
  void stopObserving(int token) override;
  bool openURL(const std::string& url) override;
  // Records the URL as openURL does and keeps `failed` for failOpenedURL.
  bool openURLReportingFailure(const std::string& url, std::function<void()> failed) override;
  std::vector<RunningApplication> runningApplications() const override;
  // Records the request; with `activationFollows` set (the default) the application comes to
  // the front at once and the observers are told.
  bool activate(const Application& app) override;
  // Running unless the test marked its process terminated.
  bool isRunning(const Application& app) const override;

  // Sets the front application without notifying.
  void setFrontmost(std::optional<Application> app);
  // Sets it and notifies every observer.
  void activate(std::optional<Application> app);
  // The running applications, reported as given.
  void setRunningApplications(std::vector<RunningApplication> apps);
  void setOpenURLResult(bool ok);
  // Plays a handler that started and then ended without opening the last URL.
  void failOpenedURL();
  // Called with each URL that is opened successfully, on the opening thread, after it is
  // recorded.
  void setOpenURLHandler(std::function<void(const std::string&)> handler);
  std::vector<std::string> openedURLs() const;
  std::vector<Application> activationRequests() const;
  void setActivationFollows(bool follows);
  void setTerminated(int processIdentifier);
  size_t observerCount() const;

private:
  mutable std::mutex mutex_;
  std::optional<Application> front_;
  std::map<int, ActivationObserver> observers_;
  int nextToken_ = 1;
  bool openResult_ = true;
  std::vector<std::string> opened_;
  std::vector<RunningApplication> running_;
  std::function<void(const std::string&)> openHandler_;
  std::function<void()> openFailed_;
  std::vector<Application> activations_;
  bool activationFollows_ = true;
  std::vector<int> terminated_;
};

} // namespace orv
