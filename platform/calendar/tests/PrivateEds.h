#pragma once

#include "platform/audio/tests/AudioTestSupport.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace orv::testing {

// A private Evolution Data Server for one test process: a session bus of its own (dbus-daemon)
// on which the source registry and the calendar and address-book factories start on demand,
// with HOME and the XDG folders in a throwaway folder and settings in memory. The process's
// environment points at it from start() on; stopped at destruction.
class PrivateEds {
public:
  // Why the tests cannot run here (the EDS programs are not installed); empty when they can.
  static std::string missingPrograms();

  PrivateEds() = default;
  ~PrivateEds();
  PrivateEds(const PrivateEds&) = delete;
  PrivateEds& operator=(const PrivateEds&) = delete;

  // Empty when the bus runs; else what went wrong.
  std::string start();

  // One private EDS for the whole test process, started on first use (the start's failure, if
  // any, in `failure`) and stopped at exit. GLib keeps one session-bus connection per process
  // and never replaces it once its bus has gone, so tests whose code keeps EDS connections
  // (the application's container does) share a bus that outlives them all.
  static PrivateEds& processWide(std::string& failure);

  // Adds the contacts, each a whole vCard text, to the built-in address book in one call.
  // Empty when added; else what went wrong.
  static std::string addContacts(const std::vector<std::string>& vcards);

private:
  TempFolder home_{"orv-eds"};
  pid_t bus_ = 0;
};

} // namespace orv::testing
