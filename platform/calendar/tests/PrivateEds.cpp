/*
 * Runs a throwaway D-Bus session bus for tests and points the process's environment at it, so that
 * Evolution Data Server starts there on demand and stores its data in a temporary folder. The
 * environment is set before the fork, since the bus daemon and the services it starts inherit it.
 * The daemon reports its address through a pipe, and only then can clients connect. Code that
 * reaches the session bus before start() would keep GLib's connection to another bus. Destruction
 * stops the daemon.
 */
#include "base/testing/PrivateBusConfig.h"
#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "platform/calendar/tests/PrivateEds.h"

#include "platform/calendar/EdsSession.h"

#include <libebook/libebook.h>

#include <poll.h>
#include <sys/prctl.h>

namespace orv::testing {

// Gathers every missing program, not just the first, for example "not installed:
// evolution-calendar-factory, dbus-daemon". The services are looked for in /usr/libexec, and
// dbus-daemon on the PATH, where execlp will look for it.
std::string PrivateEds::missingPrograms() {
  std::string missing;
  for (const char* program :
       {"evolution-source-registry", "evolution-calendar-factory", "evolution-addressbook-factory"})
    if (!std::filesystem::exists(std::filesystem::path("/usr/libexec") / program))
      missing += std::string(missing.empty() ? "" : ", ") + program;
  if (::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
    missing += std::string(missing.empty() ? "" : ", ") + "dbus-daemon";
  return missing.empty() ? "" : "not installed: " + missing;
}

std::string PrivateEds::start() {
  const auto& home = home_.path();
  const std::pair<const char*, const char*> folders[] = {{"HOME", ""},
                                                         {"XDG_CONFIG_HOME", ".config"},
                                                         {"XDG_DATA_HOME", ".local/share"},
                                                         {"XDG_CACHE_HOME", ".cache"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
  for (auto [name, folder] : folders) {
    std::filesystem::create_directories(home / folder);
    ::setenv(name, (home / folder).c_str(), 1);
  }
  // The XDG rules ask for a runtime folder that its owner alone can enter.
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  ::unsetenv("DISPLAY"); // no autolaunched bus, no prompts
  // The bus starts the data server's own services and nothing else installed on the machine.
  const std::string config =
      "--config-file=" + orv::testing::writePrivateBusConfig(
                             home / "bus", {"org.gnome.evolution.dataserver.Sources5",
                                            "org.gnome.evolution.dataserver.Calendar8",
                                            "org.gnome.evolution.dataserver.AddressBook10",
                                            "org.gnome.evolution.dataserver.UserPrompter0"})
                             .string();
  int fds[2];
  if (::pipe(fds) != 0)
    return "no pipe";
  // If the fork fails, bus_ is -1: no daemon holds the pipe, the address stays empty and the
  // destructor has nothing to stop.
  bus_ = ::fork();
  if (bus_ == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The write end stays open across exec, so its number is enough to tell the daemon where to
    // print.
    const std::string print = "--print-address=" + std::to_string(fds[1]);
    ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", print.c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string address;
  pollfd ready{fds[0], POLLIN, 0};
  // Waits up to 10 seconds for each byte and stops at the line's end. The parent has closed its
  // write end, so a daemon that dies, or was never executed, ends the loop at once instead of
  // using up the wait.
  for (char c; ::poll(&ready, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';)
    address += c;
  ::close(fds[0]);
  if (address.empty())
    return "dbus-daemon did not start";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  return "";
}

std::string PrivateEds::addContacts(const std::vector<std::string>& vcards) {
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  if (!registry)
    return edsErrorText(error, "no source registry");
  ESource* source = e_source_registry_ref_builtin_address_book(registry);
  EClient* book = e_book_client_connect_sync(source, noWaitForOnline, nullptr, &error);
  g_object_unref(source);
  g_object_unref(registry);
  if (!book)
    return edsErrorText(error, "the address book did not connect");
  GSList* contacts = nullptr;
  // Prepending from the last card to the first keeps the given order without walking the list for
  // each append.
  for (auto it = vcards.rbegin(); it != vcards.rend(); ++it)
    contacts = g_slist_prepend(contacts, e_contact_new_from_vcard(it->c_str()));
  const bool added = e_book_client_add_contacts_sync(
      E_BOOK_CLIENT(book), contacts, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
  g_slist_free_full(contacts, g_object_unref);
  g_object_unref(book);
  return added ? "" : edsErrorText(error, "the contacts were not added");
}

PrivateEds& PrivateEds::processWide(std::string& failure) {
  static PrivateEds eds;
  // Initialised once, after eds, so the bus is started a single time and every later caller gets
  // the same result, including a failure.
  static const std::string failed = eds.start();
  failure = failed;
  return eds;
}

PrivateEds::~PrivateEds() {
  if (bus_ <= 0)
    return;
  // The process's connection to this bus must not end the process when the bus goes.
  if (GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    // GLib ends the process by default when its session-bus connection closes, so this must come
    // before the daemon is killed.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    g_object_unref(connection);
  }
  // The services it started lose their bus and end with it.
  ::kill(bus_, SIGTERM);
  ::waitpid(bus_, nullptr, 0);
}

} // namespace orv::testing
