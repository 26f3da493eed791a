#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::testing {

// A stand-in for GNOME 48's global-shortcuts portal on a private bus, which Debian 12 does not
// have: it owns org.freedesktop.portal.Desktop and answers as GNOME does. CreateSession binds
// nothing; BindShortcuts binds (it stands for the dialog the user answers) and the bindings
// are kept per application for later sessions; ListShortcuts lists them; the host registry
// takes an application id on a connection that made no other call. Runs on a thread of its own.
class StandInShortcutsPortal {
public:
  enum class BindAnswer { bindAll, refuse, bindAllBut };
  struct Options {
    bool globalShortcuts = true; // false: a portal without the interface
    bool hostRegistry = true;    // false: a portal older than 1.19.4
    BindAnswer bindAnswer = BindAnswer::bindAll;
    std::string leftUnbound; // with bindAllBut: the id left without a trigger
  };

  StandInShortcutsPortal(const std::string& busAddress, Options options);
  ~StandInShortcutsPortal();

  // Whether it owns the portal's name on the bus.
  bool ready() const;
  // The calls it was sent, in order: "Register com.example.App", "CreateSession", ...
  std::vector<std::string> calls() const;
  // The application ids it knows the sessions' callers by ("" for none).
  std::vector<std::string> sessionAppIds() const;
  // What is bound, by id: the triggers kept for the registered application.
  std::map<std::string, std::string> bindings() const;
  void setBindAnswer(BindAnswer answer, const std::string& leftUnbound = {});

  // Signals to every open session, as the desktop sends them.
  void activate(const std::string& id);
  void deactivate(const std::string& id);
  // The user changed a binding on the desktop.
  void rebind(const std::string& id, const std::string& trigger);
  // The portal leaves the bus (its connection closes).
  void vanish();
  // Waits until `done` holds, at most `wait`.
  static bool waitFor(const std::function<bool()>& done,
                      std::chrono::milliseconds wait = std::chrono::seconds(20));

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

} // namespace orv::testing
