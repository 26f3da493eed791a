#pragma once

#include <sys/types.h>

#include <string>

namespace orv::testing {

// A private X server for one test or benchmark: Xvfb with one screen of `screen` ("WxHxD"),
// TCP closed, not reset when its last client leaves, on the first free display of the ten from
// ORV_TEST_X_DISPLAY (":150" tries :150 to :159), else on the first free display it finds.
// Ended when dropped, and with the thread that started it.
class PrivateXServer {
public:
  explicit PrivateXServer(const std::string& screen = "1920x1080x24");
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // ":N"; empty when Xvfb did not start (not installed, or no display free).
  const std::string& display() const { return display_; }
  // Ends it now (SIGTERM, then SIGKILL when it lingers).
  void stop();
  // Ends it at once (SIGKILL), as a crash would.
  void crash();

private:
  // Starts Xvfb on `display` (or one it picks when empty); its display number, or empty.
  std::string start(const std::string& display, const std::string& screen);

  pid_t pid_ = -1;
  std::string display_;
};

} // namespace orv::testing
