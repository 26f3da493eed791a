/*
 * Decides from microphone use and detector signals when a meeting begins and ends, one step() at a
 * time. A step first updates its memory (who holds the microphone and since when, which pages were
 * sighted, which keys are suppressed), then checks whether the live meeting has ended, and only
 * after that looks for a new one. Meetings are compared by a key built from application and code,
 * because session IDs can change during a call. `suppressed` keeps a meeting from being announced
 * twice, and `decisions` collects trace entries until drainDecisions() takes them. Times must come
 * from one clock, in seconds.
 */
#include "app/meetings/detection/MeetingFusionState.h"

#include "base/TextPieces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {

using Platform = GoogleAmbrelleBase::Platform;

// The platform of a session code, and whether it names a call in a native application.
struct ParsedFusionCode {
  std::optional<Platform> platform;
  bool nativeApp = false;
};

// A code that does not parse gives no platform and counts as a web page, so it still gets a key of
// its own.
ParsedFusionCode parseFusionCode(const std::string& code) {
  auto link = GoogleAmbrelleBase::parseSessionCode(code);
  if (!link)
    return {};
  return {link->first, link->second == "app"};
}

std::optional<Platform> platformOfCode(const std::string& code) {
  return parseFusionCode(code).platform;
}

MeetingFusionState::Decision waitDecision(MeetingFusionState::Decision::Kind kind,
                                          std::optional<Platform> platform, std::string app) {
  MeetingFusionState::Decision decision;
  decision.kind = kind;
  decision.platform = platform;
  decision.app = std::move(app);
  return decision;
}

} // namespace

std::string_view MeetingFusionState::rawValue(Confirmation confirmation) {
  switch (confirmation) {
  case Confirmation::nativeApp:
    return "native-app";
  case Confirmation::browserMic:
    return "browser-mic";
  case Confirmation::leaveControl:
    return "leave-control";
  }
  return {};
}

std::string_view MeetingFusionState::rawValue(EndReason reason) {
  switch (reason) {
  case EndReason::callEnded:
    return "call-ended";
  case EndReason::inputOff:
    return "input-off";
  case EndReason::unsighted:
    return "unsighted";
  }
  return {};
}

// An ended observation carries just an ID and no code, so readSignal() has to take the platform
// from the sighting it stored earlier.
MeetingFusionState::AXSignal
MeetingFusionState::AXSignal::from(const GoogleAmbrelleBase::Observation& observation) {
  using Kind = GoogleAmbrelleBase::Observation::Kind;
  const auto& session = observation.session;
  switch (observation.kind) {
  case Kind::active:
    return live(session.id, session.code);
  case Kind::seen:
    return seen(session.id, session.code);
  case Kind::lobby:
    return lobby(session.id, session.code);
  case Kind::ended:
    return ended(observation.endedID);
  case Kind::unknown:
    break;
  }
  return unknown();
}

// Suspend and resume are bare words, as they concern no application. The rest share one form and
// add their own detail, for example "veto platform=- app=B reason=pre-join" when the platform is
// unknown. The default of the second switch serves rebind.
std::string MeetingFusionState::Decision::traceText() const {
  const char* word = "";
  switch (kind) {
  case Kind::suspend:
    return "suspend";
  case Kind::resume:
    return "resume";
  case Kind::start:
    word = "start";
    break;
  case Kind::confirming:
    word = "confirming";
    break;
  case Kind::veto:
    word = "veto";
    break;
  case Kind::end:
    word = "end";
    break;
  case Kind::rebind:
    word = "rebind";
    break;
  }
  std::string line = std::string(word) + " platform=" +
                     (platform ? std::string(GoogleAmbrelleBase::rawValue(*platform)) : "-") +
                     " app=" + app;
  switch (kind) {
  case Kind::start:
    return line + " via=" + std::string(rawValue(confirmation));
  case Kind::confirming:
    return line + " window=" + std::to_string(int(confirmationWindow)) + "s";
  case Kind::veto:
    return line + " reason=pre-join";
  case Kind::end:
    return line + " reason=" + std::string(rawValue(reason));
  default:
    return line + " to=" + to;
  }
}

MeetingFusionState::MeetingFusionState(double endWindow, double sightingLifetime)
    : endWindow_(endWindow), sightingLifetime_(sightingLifetime) {
  // `isfinite` also catches NaN, which would pass the comparison with zero and then make every
  // later window test false.
  for (double duration : {endWindow, sightingLifetime})
    if (!std::isfinite(duration) || duration <= 0) {
      std::fprintf(stderr,
                   "MeetingFusionState: the end window and the sighting lifetime must be finite "
                   "and above zero seconds (got %g and %g)\n",
                   endWindow, sightingLifetime);
      std::abort();
    }
}

// Made here for calls known by their microphone: process 812 at 300.6 s gives "mic:B:812:301" for
// bundle B. The time tells two calls of the same process apart.
std::string MeetingFusionState::micSessionID(std::int32_t pid, const std::string& bundleID,
                                             double now) {
  return "mic:" + bundleID + ":" + std::to_string(pid) + ":" + std::to_string(std::llround(now));
}

// Detector IDs begin with the bundle. IDs from micSessionID() begin with "mic" and are turned
// away, since "mic" would be mistaken for an application.
std::optional<std::string> MeetingFusionState::sessionBundle(std::string_view sessionID) {
  auto pieces = TextPieces::nonEmpty(sessionID, ':');
  if (pieces.empty() || pieces.front() == "mic")
    return std::nullopt;
  return std::string(pieces.front());
}

// Two sightings with equal keys are the same meeting. A native application has one key whatever it
// shows, and so does Teams within one browser, so a changed Teams code does not look like a new
// call. Other pages are told apart by their code.
std::string MeetingFusionState::makeMeetingKey(const std::string& bundleID,
                                               const std::string& code) {
  auto link = GoogleAmbrelleBase::parseSessionCode(code);
  if (link && link->second == "app")
    return "app|" + bundleID;
  if (link && link->first == Platform::teams)
    return "web|" + bundleID + "|teams";
  return "web|" + bundleID + "|" + code;
}

// Works on meeting keys and on traceWait() entries, which put a word in front: "app|B" and
// "veto|web|B|teams" both give B.
std::string MeetingFusionState::keyBundle(std::string_view key) {
  auto pieces = TextPieces::nonEmpty(key, '|');
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i] == "app" || pieces[i] == "web")
      return i + 1 < pieces.size() ? std::string(pieces[i + 1]) : std::string();
  return {};
}

std::vector<MeetingFusionState::Decision> MeetingFusionState::drainDecisions() {
  std::vector<Decision> out;
  out.swap(decisions);
  return out;
}

// Records a waiting state once, not at every step. The entry is forgotten when the application
// lets go of the microphone, so a later wait is traced again.
void MeetingFusionState::traceWait(const std::string& entry, Decision decision) {
  if (tracedWaits.insert(entry).second)
    decisions.push_back(std::move(decision));
}

MeetingFusionState::Effect MeetingFusionState::step(const Input& input) {
  const double now = input.now;
  if (suspended) {
    suspended = false;
    decisions.push_back(waitDecision(Decision::Kind::resume, std::nullopt, {}));
    // Time spent suspended must not count as time unseen, or a meeting kept for its recording
    // could end at the first step after waking.
    if (live)
      liveLastSighted = std::max(liveLastSighted, now);
  }
  if (recordingBound && !input.recording)
    recordingBound = false;

  // A set, because one application may hold several inputs.
  Holders holders;
  for (const auto& capture : input.captures)
    holders.insert(capture.bundleID);
  std::erase_if(micSince, [&](const auto& entry) { return !holders.count(entry.first); });
  // `try_emplace` keeps the first time. An application that released the microphone was erased
  // just above, so its holding time starts over.
  for (const auto& holder : holders)
    micSince.try_emplace(holder, now);
  std::erase_if(tracedWaits, [&](const auto& entry) { return !holders.count(keyBundle(entry)); });

  // The signal is read before suppression decays, so a meeting seen in this very step renews its
  // suppression first. After an end the step returns at once, and a new meeting is looked for in
  // the next one.
  readSignal(input, holders);
  rebind(input, holders);
  decaySuppression(now, holders);
  if (auto ended = endLive(input, holders))
    return *ended;
  return start(input);
}

void MeetingFusionState::readSignal(const Input& input, const Holders& holders) {
  const AXSignal& signal = input.signal;
  const double now = input.now;
  if (signal.kind == AXSignal::Kind::unknown)
    return;
  if (signal.kind == AXSignal::Kind::ended &&
      ((live && signal.sessionID == live->sessionID) || signal.sessionID == liveDocumentID))
    return; // the end phase takes these
  auto bundle = sessionBundle(signal.sessionID);
  if (!bundle)
    return;
  const std::string& b = *bundle;

  if (signal.kind == AXSignal::Kind::ended) {
    auto it = sightings.find(b);
    // An old page may report its end after another has taken its place; the newer sighting then
    // stays.
    if (it == sightings.end() || it->second.sessionID != signal.sessionID)
      return;
    Sighting gone = std::move(it->second);
    sightings.erase(it);
    if (holders.count(b))
      traceWait("veto|" + gone.meetingKey,
                waitDecision(Decision::Kind::veto, platformOfCode(gone.code), b));
    return;
  }

  auto parsed = parseFusionCode(signal.code);
  std::string key = makeMeetingKey(b, signal.code);
  if (signal.kind == AXSignal::Kind::lobby) {
    if (parsed.nativeApp) {
      nativeLobbySeen[b] = now;
      return;
    }
    auto it = sightings.find(b);
    // A page back in its lobby is not in a call. Dropping the sighting makes the confirmation
    // start over when the call itself appears.
    if (it != sightings.end() && it->second.meetingKey == key)
      sightings.erase(it);
    if (holders.count(b))
      traceWait("veto|" + key, waitDecision(Decision::Kind::veto, parsed.platform, b));
    return;
  }

  // live or seen
  const bool inCall = signal.kind == AXSignal::Kind::live;
  // Done before the native return below, so native windows and web pages both keep the live
  // meeting fresh.
  if (isLiveKey(key))
    liveLastSighted = now;
  if (parsed.nativeApp) {
    if (inCall)
      nativeLeaveSeen[b] = now;
    return;
  }
  auto it = sightings.find(b);
  if (it != sightings.end() && it->second.meetingKey == key) {
    // The same meeting under a new document keeps `firstSeen`, so reloading the page does not
    // restart the confirmation window.
    it->second.sessionID = signal.sessionID;
    it->second.lastSeen = now;
    if (inCall)
      it->second.leaveSeen = now;
    return;
  }
  // There is one sighting per application, so another meeting replaces the earlier one and its
  // waiting time begins now.
  sightings[b] = Sighting{signal.sessionID,
                          signal.code,
                          key,
                          now,
                          now,
                          inCall ? std::optional<double>(now) : std::nullopt};
}

// Adjusts how the live meeting is followed without making it a new one. `live->sessionID` stays
// unchanged throughout, since the end effect reports it and the coordinator compares it with the
// recorded session.
void MeetingFusionState::rebind(const Input& input, const Holders& holders) {
  if (!live)
    return;
  // Once the application takes the microphone, the meeting ends by the input going off and no
  // longer by being out of sight.
  if (live->confirmedBy == Confirmation::leaveControl && holders.count(live->bundleID)) {
    live->confirmedBy =
        parseFusionCode(live->code).nativeApp ? Confirmation::nativeApp : Confirmation::browserMic;
    Decision decision =
        waitDecision(Decision::Kind::rebind, platformOfCode(live->code), live->bundleID);
    decision.to = "mic";
    decisions.push_back(std::move(decision));
  }
  const AXSignal& signal = input.signal;
  bool showing = signal.kind == AXSignal::Kind::live || signal.kind == AXSignal::Kind::seen;
  if (!showing || !liveDocumentID || signal.sessionID == *liveDocumentID)
    return;
  auto bundle = sessionBundle(signal.sessionID);
  if (!bundle || makeMeetingKey(*bundle, signal.code) != live->meetingKey)
    return;
  // From here the end of the new document ends the meeting, and the coordinator asks the detector
  // to track it.
  liveDocumentID = signal.sessionID;
  Decision decision =
      waitDecision(Decision::Kind::rebind, platformOfCode(live->code), live->bundleID);
  decision.to = "document";
  decisions.push_back(std::move(decision));
}

// Forgets a suppressed meeting once it has been away long enough, measured from the last sign of
// it: its application on the microphone, a sighting, or the live meeting's own last sight. With
// windows of 8 and 120 s, a native key last noticed at 100 goes at 108 and a web key at 220. A
// live key stays whatever its age.
void MeetingFusionState::decaySuppression(double now, const Holders& holders) {
  std::unordered_map<std::string, double> lastSeenByKey;
  for (const auto& [bundle, sighting] : sightings)
    lastSeenByKey[sighting.meetingKey] = sighting.lastSeen;
  for (auto it = suppressed.begin(); it != suppressed.end();) {
    const std::string& key = it->first;
    double last = it->second;
    if (holders.count(keyBundle(key)))
      last = now;
    if (auto seen = lastSeenByKey.find(key); seen != lastSeenByKey.end())
      last = std::max(last, seen->second);
    if (isLiveKey(key))
      last = std::max(last, liveLastSighted);
    double lifetime =
        key.rfind("app|", 0) == 0 ? endWindow_ : std::max(endWindow_, sightingLifetime_);
    if (now - last >= lifetime && !isLiveKey(key)) {
      it = suppressed.erase(it);
    } else {
      // The renewed time is stored, so the count runs from the last sign and not from the first
      // suppression.
      it->second = last;
      ++it;
    }
  }
}

std::optional<MeetingFusionState::Effect> MeetingFusionState::endLive(const Input& input,
                                                                      const Holders& holders) {
  const double now = input.now;
  if (!live) {
    inputOffSince.reset();
    return std::nullopt;
  }
  std::optional<EndReason> reason;
  const AXSignal& signal = input.signal;
  // An explicit end comes first and counts even while the application still holds the microphone.
  if (signal.kind == AXSignal::Kind::ended &&
      (signal.sessionID == live->sessionID || signal.sessionID == liveDocumentID)) {
    reason = EndReason::callEnded;
  } else if (holders.count(live->bundleID)) {
    inputOffSince.reset();
  } else if (live->confirmedBy == Confirmation::leaveControl) {
    inputOffSince.reset();
    // With no microphone to go by, being seen is the only sign of life. A negative difference
    // means the clock went back, and the meeting ends instead of waiting for the time to catch up.
    double unseen = now - liveLastSighted;
    if (unseen >= unsightedLimit || unseen < 0)
      reason = EndReason::unsighted;
  } else {
    // A short gap is tolerated: input lost at 50 ends the meeting at 58 with a window of 8 s, and
    // getting it back before then clears the timer.
    if (!inputOffSince)
      inputOffSince = now;
    if (*inputOffSince > now || now - *inputOffSince >= endWindow_)
      reason = EndReason::inputOff;
  }
  if (!reason)
    return std::nullopt;

  Live ended = std::move(*live);
  Decision decision = waitDecision(Decision::Kind::end, platformOfCode(ended.code), ended.bundleID);
  decision.reason = *reason;
  decisions.push_back(std::move(decision));
  live.reset();
  liveDocumentID.reset();
  inputOffSince.reset();
  recordingBound = false;
  // The call is over, so joining it again may be announced. Its sightings go too, as an old one
  // could otherwise bring the finished meeting straight back.
  suppressed.erase(ended.meetingKey);
  std::erase_if(sightings,
                [&](const auto& entry) { return entry.second.meetingKey == ended.meetingKey; });
  return Effect::ended(ended.sessionID);
}

// Returns startRecording once for a new meeting. `live` is set before the recording and
// suppression tests, so a meeting that is recorded by hand or was declined is still followed to
// its end; it just isn't announced.
MeetingFusionState::Effect MeetingFusionState::start(const Input& input) {
  if (recordingBound)
    return Effect::none();
  auto found = candidate(input);
  if (!found) {
    bool browserOnMic = std::any_of(input.captures.begin(), input.captures.end(),
                                    [](auto& c) { return c.role.kind == MicRole::Kind::browser; });
    // The warning comes when a browser holds the microphone but its page can't be read. suspend()
    // leaves the flag set, so waking does not repeat it.
    if (!accessibilityWarned && !input.trusted && !input.recording && browserOnMic) {
      accessibilityWarned = true;
      return Effect::needsAccessibility();
    }
    return Effect::none();
  }
  if (isLiveKey(found->meetingKey)) {
    if (input.recording)
      suppressed[found->meetingKey] = input.now;
    return Effect::none();
  }
  live = *found;
  liveDocumentID = found->confirmedBy == Confirmation::nativeApp
                       ? std::nullopt
                       : std::optional<std::string>(found->sessionID);
  liveLastSighted = input.now;
  inputOffSince.reset();
  if (input.recording) {
    // Suppressed so that the end of the running recording is not followed by a prompt for the same
    // call.
    suppressed[found->meetingKey] = input.now;
    return Effect::none();
  }
  if (suppressed.count(found->meetingKey))
    return Effect::none();
  suppressed[found->meetingKey] = input.now;
  Decision decision =
      waitDecision(Decision::Kind::start, platformOfCode(found->code), found->bundleID);
  decision.confirmation = found->confirmedBy;
  decisions.push_back(std::move(decision));
  return Effect::startRecording(*found);
}

// Tries the evidence in order: a native application on the microphone, a browser on the microphone
// with a known page, then a detector signal alone. The last needs the `live` kind, as `seen`
// doesn't prove that the user is in the call. `searchEnded` stops the search when the live meeting
// turns up, so weaker evidence can't replace it.
std::optional<MeetingFusionState::Live> MeetingFusionState::candidate(const Input& input) {
  bool searchEnded = false;
  if (auto native = nativeCandidate(input, searchEnded); native || searchEnded)
    return native;
  if (auto browser = browserCandidate(input, searchEnded); browser || searchEnded)
    return browser;
  const AXSignal& signal = input.signal;
  if (signal.kind != AXSignal::Kind::live)
    return std::nullopt;
  auto bundle = sessionBundle(signal.sessionID);
  if (!bundle)
    return std::nullopt;
  std::string key = makeMeetingKey(*bundle, signal.code);
  if (isLiveKey(key))
    return live;
  return Live{signal.sessionID, signal.code, *bundle, Confirmation::leaveControl, key};
}

std::optional<MeetingFusionState::Live> MeetingFusionState::nativeCandidate(const Input& input,
                                                                            bool& ended) {
  const double now = input.now;
  for (const auto& capture : input.captures) {
    if (capture.role.kind != MicRole::Kind::meetingApp || !capture.role.platform)
      continue;
    const std::string& b = capture.bundleID;
    std::string key = "app|" + b;
    if (isLiveKey(key)) {
      ended = true;
      return live;
    }
    auto lobby = nativeLobbySeen.find(b);
    auto leave = nativeLeaveSeen.find(b);
    auto since = micSince.find(b);
    double held = now - (since == micSince.end() ? now : since->second);
    // A native application may open the microphone while its lobby is up, so it waits if the lobby
    // was seen recently and no call window since. Holding the microphone for `lobbyOverride` ends
    // the wait even if the lobby is still reported.
    bool waiting = lobby != nativeLobbySeen.end() && now - lobby->second <= lobbyHold &&
                   (leave == nativeLeaveSeen.end() || leave->second < lobby->second) &&
                   held < lobbyOverride;
    if (waiting) {
      traceWait("veto|" + key, waitDecision(Decision::Kind::veto, capture.role.platform, b));
      continue;
    }
    std::string code = std::string(GoogleAmbrelleBase::rawValue(*capture.role.platform)) + "/app";
    return Live{micSessionID(capture.pid, b, now), code, b, Confirmation::nativeApp, key};
  }
  return std::nullopt;
}

std::optional<MeetingFusionState::Live> MeetingFusionState::browserCandidate(const Input& input,
                                                                             bool& ended) {
  const double now = input.now;
  for (const auto& capture : input.captures) {
    if (capture.role.kind != MicRole::Kind::browser)
      continue;
    const std::string& b = capture.bundleID;
    auto it = sightings.find(b);
    // An outdated page is not matched with a microphone that may now serve something else.
    if (it == sightings.end() || now - it->second.lastSeen > sightingLifetime_)
      continue;
    const Sighting& sighting = it->second;
    if (isLiveKey(sighting.meetingKey)) {
      ended = true;
      return live;
    }
    auto since = micSince.find(b);
    double micStart = since == micSince.end() ? now : since->second;
    bool leaveRecent = sighting.leaveSeen && now - *sighting.leaveSeen <= sightingLifetime_;
    // A call seen as live recently counts at once. Otherwise microphone and page must have been
    // there together for the whole window, so the later start decides: microphone from 10 and page
    // from 14 counts from 14.
    if (leaveRecent || now - std::max(micStart, sighting.firstSeen) >= confirmationWindow)
      return Live{sighting.sessionID, sighting.code, b, Confirmation::browserMic,
                  sighting.meetingKey};
    traceWait("confirm|" + sighting.meetingKey,
              waitDecision(Decision::Kind::confirming, platformOfCode(sighting.code), b));
  }
  return std::nullopt;
}

// Forgets what was observed, as it may not hold after the pause, so waits start over. A meeting
// bound to a recording stays, because its end still has to stop that recording. `suppressed` stays
// too, which keeps a declined call quiet after waking if it is still there.
void MeetingFusionState::suspend() {
  if (suspended)
    return;
  suspended = true;
  decisions.push_back(waitDecision(Decision::Kind::suspend, std::nullopt, {}));
  if (!recordingBound) {
    live.reset();
    liveDocumentID.reset();
  }
  inputOffSince.reset();
  sightings.clear();
  micSince.clear();
  nativeLobbySeen.clear();
  nativeLeaveSeen.clear();
  tracedWaits.clear();
}

// Stores the time of the last sighting, from which decaySuppression() counts once the meeting is
// no longer live. Without a live meeting nothing happens.
void MeetingFusionState::suppressLive() {
  if (live)
    suppressed[live->meetingKey] = liveLastSighted;
}

} // namespace orv
