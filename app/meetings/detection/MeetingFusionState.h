#pragma once

#include "app/meetings/detection/MicCapture.h"
#include "common/GoogleAmbrelleBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv {

// Which meeting, if any, is live, from the microphone's holders and what the detector sees on
// screen, one step per detection pass. A plain value: no threads, timers or input and output;
// times are seconds of system uptime passed in by the caller. A native meeting application is
// live the moment it holds the microphone (unless its pre-join screen was just seen); a browser
// meeting needs the browser on the microphone and a recent sighting of its page; a visible
// leave control makes a meeting live on its own. Noteworthy judgements go to `decisions`.
struct MeetingFusionState {
  using Platform = GoogleAmbrelleBase::Platform;

  enum class Confirmation { nativeApp, browserMic, leaveControl };
  enum class EndReason { callEnded, inputOff, unsighted };
  static std::string_view rawValue(Confirmation confirmation);
  static std::string_view rawValue(EndReason reason);

  struct Live {
    std::string sessionID;
    std::string code;
    std::string bundleID; // the application that holds or shows the meeting
    Confirmation confirmedBy = Confirmation::nativeApp;
    std::string meetingKey;
    bool operator==(const Live&) const = default;
  };

  // The latest meeting page the detector saw in one browser.
  struct Sighting {
    std::string sessionID;
    std::string code;
    std::string meetingKey;
    double firstSeen = 0;
    double lastSeen = 0;
    std::optional<double> leaveSeen; // the in-call leave control, last seen
  };

  // What the detector reports in one step.
  struct AXSignal {
    enum class Kind { live, seen, lobby, ended, unknown };
    Kind kind = Kind::unknown;
    std::string sessionID; // all but unknown
    std::string code;      // live, seen and lobby

    static AXSignal live(std::string id, std::string code) {
      return {Kind::live, std::move(id), std::move(code)};
    }
    static AXSignal seen(std::string id, std::string code) {
      return {Kind::seen, std::move(id), std::move(code)};
    }
    static AXSignal lobby(std::string id, std::string code) {
      return {Kind::lobby, std::move(id), std::move(code)};
    }
    static AXSignal ended(std::string id) { return {Kind::ended, std::move(id), {}}; }
    static AXSignal unknown() { return {}; }
    static AXSignal from(const GoogleAmbrelleBase::Observation& observation);
    bool operator==(const AXSignal&) const = default;
  };

  struct Effect {
    enum class Kind { startRecording, ended, none, needsAccessibility };
    Kind kind = Kind::none;
    std::optional<Live> live; // startRecording
    std::string sessionID;    // ended

    static Effect startRecording(Live l) { return {Kind::startRecording, std::move(l), {}}; }
    static Effect ended(std::string id) { return {Kind::ended, std::nullopt, std::move(id)}; }
    static Effect none() { return {}; }
    static Effect needsAccessibility() { return {Kind::needsAccessibility, std::nullopt, {}}; }
    bool operator==(const Effect&) const = default;
  };

  struct Decision {
    enum class Kind { start, confirming, veto, end, rebind, suspend, resume };
    Kind kind = Kind::suspend;
    std::optional<Platform> platform;
    std::string app;
    Confirmation confirmation = Confirmation::nativeApp; // start
    EndReason reason = EndReason::callEnded;             // end
    std::string to;                                      // rebind: "mic" or "document"

    // One line of the meeting trace log.
    std::string traceText() const;
    bool operator==(const Decision&) const = default;
  };

  struct Input {
    std::vector<MicCapture> captures;
    AXSignal signal;
    bool trusted = true;    // a detector read that timed out counts as trusted
    bool recording = false; // a meeting recording runs
    double now = 0;
  };

  // Seconds a browser must hold the microphone and show its page before it is taken as live.
  static constexpr double confirmationWindow = 5;
  // A native application's pre-join screen holds it back this long, unless it has held the
  // microphone for `lobbyOverride`.
  static constexpr double lobbyHold = 5;
  static constexpr double lobbyOverride = 60;
  // A meeting known from its leave control alone ends after this long unseen.
  static constexpr double unsightedLimit = 300;

  // Both durations must be finite and above zero; anything else stops the program.
  MeetingFusionState(double endWindow, double sightingLifetime);

  Effect step(const Input& input);
  void suspend();
  // The live meeting is not offered again while it goes on.
  void suppressLive();
  // The outbox, emptied.
  std::vector<Decision> drainDecisions();

  // "mic:" bundle ":" pid ":" uptime rounded to whole seconds (halves away from zero).
  static std::string micSessionID(std::int32_t pid, const std::string& bundleID, double now);
  // The identifier's first non-empty piece before a ":"; none for none or the "mic" prefix.
  static std::optional<std::string> sessionBundle(std::string_view sessionID);
  static std::string makeMeetingKey(const std::string& bundleID, const std::string& code);
  // The bundle after the first "app" or "web" piece of a key or traced wait; empty when none.
  static std::string keyBundle(std::string_view key);

  std::optional<Live> live;
  std::optional<std::string> liveDocumentID;
  double liveLastSighted = 0;
  bool recordingBound = false;
  std::unordered_map<std::string, double> suppressed;
  std::unordered_map<std::string, Sighting> sightings;
  std::unordered_map<std::string, double> micSince;
  std::unordered_map<std::string, double> nativeLobbySeen;
  std::unordered_map<std::string, double> nativeLeaveSeen;
  std::optional<double> inputOffSince;
  bool accessibilityWarned = false;
  bool suspended = false;
  std::unordered_set<std::string> tracedWaits;
  std::vector<Decision> decisions;

  double endWindow() const { return endWindow_; }
  double sightingLifetime() const { return sightingLifetime_; }

private:
  using Holders = std::unordered_set<std::string>;

  void readSignal(const Input& input, const Holders& holders);
  void rebind(const Input& input, const Holders& holders);
  void decaySuppression(double now, const Holders& holders);
  std::optional<Effect> endLive(const Input& input, const Holders& holders);
  Effect start(const Input& input);
  std::optional<Live> candidate(const Input& input);
  std::optional<Live> nativeCandidate(const Input& input, bool& ended);
  std::optional<Live> browserCandidate(const Input& input, bool& ended);
  // Reports a wait once: appends `decision` only when `entry` is new.
  void traceWait(const std::string& entry, Decision decision);
  bool isLiveKey(const std::string& key) const { return live && live->meetingKey == key; }

  double endWindow_;
  double sightingLifetime_;
};

} // namespace orv
