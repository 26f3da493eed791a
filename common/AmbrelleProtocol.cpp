/*
 * Builds the JSON replies of the detector service from observations, field snapshots and plain
 * values. The observe replies share one helper, so the same four keys are present whatever the
 * outcome.
 */
#include "common/AmbrelleProtocol.h"

namespace orv {

namespace {

nlohmann::json observeShape(AmbrelleProtocol::Status status, const std::string& id,
                            const std::string& code, bool trusted) {
  return {{"status", std::int64_t(status)}, {"id", id}, {"code", code}, {"trusted", trusted}};
}

} // namespace

nlohmann::json AmbrelleProtocol::observeReply(const GoogleAmbrelleBase::Observation& observation,
                                              const std::string& trackedCode) {
  using Kind = GoogleAmbrelleBase::Observation::Kind;
  const auto& session = observation.session;
  switch (observation.kind) {
  case Kind::active:
    return observeShape(Status::active, session.id, session.code, true);
  case Kind::seen:
    return observeShape(Status::seen, session.id, session.code, true);
  case Kind::lobby:
    return observeShape(Status::lobby, session.id, session.code, true);
  case Kind::ended:
    // An ended observation is identified by endedID, not by its session, and the code is the one
    // the caller was tracking, handed back.
    return observeShape(Status::ended, observation.endedID, trackedCode, true);
  case Kind::unknown:
    break;
  }
  // Nothing observed, but with trust: only the flag tells this from untrustedObserveReply.
  return observeShape(Status::none, "", "", true);
}

nlohmann::json AmbrelleProtocol::untrustedObserveReply() {
  return observeShape(Status::none, "", "", false);
}

nlohmann::json AmbrelleProtocol::trustReply(bool trusted) {
  // The double braces matter: a list holding one key-value pair becomes an object, while single
  // braces would make a two-element array.
  return {{"trusted", trusted}};
}

nlohmann::json AmbrelleProtocol::hostReply(const std::string& host) {
  return {{"host", host}};
}

nlohmann::json AmbrelleProtocol::fieldReply(const FocusedFieldReader::Snapshot& snapshot) {
  // The enum's number goes on the wire as it is, so renumbering the snapshot's statuses changes
  // the protocol.
  return {{"status", std::int64_t(snapshot.status)},
          {"value", snapshot.value},
          {"selectionLocation", snapshot.selectionLocation},
          {"selectionLength", snapshot.selectionLength}};
}

nlohmann::json AmbrelleProtocol::wordsReply(const std::string& wordsByLine) {
  return {{"words", wordsByLine}};
}

} // namespace orv
