#include "AppProcess.h"
#include "app/state/TabProbe.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orv::testing::AppProcess;
using namespace std::chrono_literals;

// A probe launch prints its own report and nothing else: no notice of the secret store (none
// answers on the missing session bus), the audio server or the speech layer comes first.
TEST(LaunchProbes, StandardOutputIsExactlyTheProbesReport) {
  fs::path home = fs::temp_directory_path() / ("orv-probe-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::path logs = home / "XDG_STATE_HOME" / "Orvindle" / "Logs";
  fs::create_directories(logs);
  std::ofstream(logs / "cmdfn-trace.log") << "take 1 started\ntake 1 pasted";
  // Without a display nothing is trusted and nothing is in front: the report goes straight to
  // the table of sample sites, classified with the default settings.
  orv::SettingsStore defaults(home / "defaults.json");
  std::string tabReport = "app sees AXIsProcessTrusted: false  (meaningless in a sandboxed app)\n"
                          "HELPER is trusted: false  <- this is the one that matters\n"
                          "frontmost: nil [nil]\n"
                          "recognised as a browser: false\n"
                          "\n"
                          "host                     pocket    guide\n" +
                          std::string(50, '-') + "\n";
  for (const auto& host : orv::TabProbe::sampleHosts())
    tabReport += orv::TabProbe::siteRow(host, defaults) + "\n";

  struct Row {
    std::vector<std::string> arguments;
    std::string output;
    int status;
  } rows[] = {
      {{"--trace-log"},
       (logs / "cmdfn-trace.log").string() + "\ntake 1 started\ntake 1 pasted\n",
       0},
      {{"--tab-probe", "--trace-log"},
       (logs / "cmdfn-trace.log").string() + "\ntake 1 started\ntake 1 pasted\n",
       0},
      {{"--tab-probe"}, tabReport, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.arguments.front());
    AppProcess app(home, r.arguments);
    ASSERT_GT(app.pid, 0);
    EXPECT_EQ(app.finish(60s), r.status);
    EXPECT_EQ(app.output, r.output);
  }
  fs::remove_all(home);
}

} // namespace
