#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::testing {

// A stand-in for GNOME's RemoteDesktop portal on a private bus: it owns
// org.freedesktop.portal.Desktop and, like GNOME, answers Start only once its dialog is
// answered (`answer`), unless a restore token it gave before comes with SelectDevices. Runs on
// a thread of its own.
class StandInRemoteDesktop {
public:
  enum class Dialog { grant, refuse, leaveOpen };
  struct Options {
    unsigned version = 2; // 1: no restore tokens
    Dialog dialog = Dialog::grant;
  };

  StandInRemoteDesktop(const std::string& busAddress, Options options);
  ~StandInRemoteDesktop();

  bool ready() const;
  // What it was sent, in order: "CreateSession", "SelectDevices persist=2 token=-",
  // "Start", "dialog", "key 29 down", "Close request", "Close session".
  std::vector<std::string> calls() const;
  // How many times its dialog was shown.
  int dialogs() const;
  // Ends the open sessions as the user does from the desktop (Session.Closed).
  void revoke();
  static bool waitFor(const std::function<bool()>& done,
                      std::chrono::milliseconds wait = std::chrono::seconds(20));

  struct Impl;

private:
  std::shared_ptr<Impl> impl_;
};

} // namespace orv::testing
