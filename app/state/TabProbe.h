#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

class Accessibility;
class Clock;
class Executor;
class GoogleMeetDetectionClient;
class SettingsStore;
class Workspace;

// The "--tab-probe" launch: about 3 s after launch, prints what this process and the detector
// service can see of the front application (accessibility trust, the browser tab's host, its
// site picture, output kind, style key and writing instructions) and how a table of sample
// sites is classified; then ends with status 0.
struct TabProbe {
  struct Environment {
    Executor& main; // also the clock of the 3 s wait
    const Clock& clock;
    Workspace& workspace;
    Accessibility& accessibility;
    GoogleMeetDetectionClient& detector;
    const SettingsStore& settings;
    std::ostream& out;
    // Whether the site has a picture; empty: the process-wide favicon cache.
    std::function<bool(const std::optional<std::string>&)> hasSiteIcon;
  };

  // Starts the probe on the main executor and returns at once; `done` gets the exit status once
  // the report is printed.
  static void runTabProbe(Environment environment, std::function<void(int)> done);

  // The nine sample sites of the table, in order.
  static const std::vector<std::string>& sampleHosts();
  // One row of the table: the host as written (padded to 25), the output kind (padded to 10),
  // the first 40 characters of the guide or "NO GUIDE".
  static std::string siteRow(const std::string& host, const SettingsStore& settings);
};

} // namespace orv
