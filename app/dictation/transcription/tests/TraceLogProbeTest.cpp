/*
 * Checks the `--trace-log` argument in two ways: by running the built application as a child
 * process and reading what it prints, and by calling the probe directly. The child gets a state
 * folder made for the test, so the log it reports on can be left out or planted. The report is the
 * log's path, followed by the contents when the file exists.
 */
#include "app/dictation/transcription/TraceLogProbe.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/tests/BuildFolder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace orv {
namespace {
namespace fs = std::filesystem;

struct ProbeRun {
  std::string output;
  // Stays -1 when the pipe cannot be opened or the child does not exit normally, so such a run
  // cannot pass for a clean exit of 0.
  int status = -1;
};

// Runs the application with "--trace-log" and a state folder of its own.
ProbeRun runApplication(const fs::path& stateHome) {
  fs::path app = orv::testing::buildFolder() / "app" / "orvindle" / "orvindle";
  // The variables are set for the child alone, and the offscreen platform lets Qt start without a
  // display. After 60 s `timeout` ends a hanging application and returns a status other than 0.
  std::string command = "env XDG_STATE_HOME='" + stateHome.string() +
                        "' QT_QPA_PLATFORM=offscreen timeout 60 '" + app.string() + "' --trace-log";
  ProbeRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe)
    return run;
  std::array<char, 4096> buffer{};
  size_t n;
  // Read to the end of the output before `pclose`, which closes the pipe and then waits for the
  // child.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(TraceLogProbeTest, ApplicationPrintsThePathAndContentsAndExitsZero) {
  fs::path state = test::tempFolder("probe");
  fs::path log = state / "Orvindle" / "Logs" / "cmdfn-trace.log";

  ProbeRun missing = runApplication(state);
  EXPECT_EQ(missing.status, 0);
  // The report follows whatever the application logs while it is created.
  EXPECT_TRUE(missing.output.ends_with("\n" + log.string() + "\n") ||
              missing.output == log.string() + "\n")
      << missing.output; // the path alone when there is no file

  // An ofstream creates no folders, so this relies on the first run having made `Orvindle/Logs`.
  std::ofstream(log) << "2026-03-07T09:15:02Z transcribe path=file took=1ms\n";
  ProbeRun present = runApplication(state);
  EXPECT_EQ(present.status, 0);
  // The planted line ends in a line break and the report adds one more, hence the two at the end.
  std::string report = log.string() + "\n2026-03-07T09:15:02Z transcribe path=file took=1ms\n\n";
  EXPECT_TRUE(present.output.ends_with("\n" + report) || present.output == report)
      << present.output;
}

TEST(TraceLogProbeTest, OnlyTheTraceLogArgumentRunsIt) {
  std::ostringstream out;
  // nullopt means the argument was not there and nothing was printed; otherwise the value is the
  // exit status.
  EXPECT_EQ(TraceLogProbe::runIfAsked({"orvindle"}, out), std::nullopt);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(TraceLogProbe::runIfAsked({"orvindle", "--trace-log"}, out), 0);
  EXPECT_FALSE(out.str().empty());
}

} // namespace
} // namespace orv
