/*
 * Holds the process-wide workspace in a slot that is never null, and the default check of whether
 * a process is alive.
 */
#include "platform/workspace/Workspace.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace orv {
namespace {

// Answers for a process without a desktop (tests, headless runs).
class EmptyWorkspace final : public Workspace {
public:
  std::optional<Application> frontmostApplication() const override { return std::nullopt; }
  int observeActivation(ActivationObserver) override { return 0; }
  void stopObserving(int) override {}
  bool openURL(const std::string&) override { return false; }
};

std::mutex sharedMutex;
// Created at first use, so it is ready even during static initialisation. Callers hold
// `sharedMutex`.
std::shared_ptr<Workspace>& sharedSlot() {
  static std::shared_ptr<Workspace> slot = std::make_shared<EmptyWorkspace>();
  return slot;
}

} // namespace

bool Workspace::isRunning(const Application& app) const {
  if (app.processIdentifier <= 0)
    return false;
  // With an error code given, a failed lookup yields false instead of throwing.
  std::error_code error;
  return std::filesystem::exists("/proc/" + std::to_string(app.processIdentifier), error);
}

Workspace& Workspace::shared() {
  std::lock_guard lock(sharedMutex);
  // The lock covers the slot, not the use of the reference, which lasts as long as that workspace
  // stays installed or otherwise owned.
  return *sharedSlot();
}

void Workspace::setShared(std::shared_ptr<Workspace> workspace) {
  std::lock_guard lock(sharedMutex);
  sharedSlot() = workspace ? std::move(workspace) : std::make_shared<EmptyWorkspace>();
}

} // namespace orv
