#pragma once

#include <string>
#include <vector>

namespace orv {

// The application's launch and termination hooks. Created before anything else of the
// application; the hot keys, the meeting recording and the nudges are set up from here.
class AppDelegate {
public:
  explicit AppDelegate(std::vector<std::string> arguments);
  virtual ~AppDelegate() = default;

  // Runs once the event loop is about to start and the window exists.
  virtual void applicationDidFinishLaunching();
  // Runs once when the application quits.
  virtual void applicationWillTerminate();

  const std::vector<std::string>& arguments() const { return arguments_; }
  bool hasLaunched() const { return launched_; }
  bool hasTerminated() const { return terminated_; }

private:
  std::vector<std::string> arguments_;
  bool launched_ = false;
  bool terminated_ = false;
};

} // namespace orv
