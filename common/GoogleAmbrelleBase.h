#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace orv {

// The meeting detector's values and its recognition of meeting addresses and session codes,
// shared by the detector service (whose GoogleAmbrelle adds the scan) and the application,
// which decodes the service's replies into them. Everything here is pure.
struct GoogleAmbrelleBase {
  enum class Platform { meet, zoom, teams, facetime };
  static constexpr Platform allPlatforms[] = {Platform::meet, Platform::zoom, Platform::teams,
                                              Platform::facetime};
  static std::string_view rawValue(Platform platform);
  // Only an exact match of one of the four names.
  static std::optional<Platform> platformFromRaw(std::string_view raw);

  // One meeting place on screen. `id` is "bundle:pid:code:hash", `code` is "platform/code".
  struct Session {
    std::string id;
    std::string code;
    bool operator==(const Session&) const = default;
  };

  // What one observation found.
  struct Observation {
    enum class Kind { active, seen, lobby, ended, unknown };
    Kind kind = Kind::unknown;
    Session session;     // active, seen and lobby
    std::string endedID; // ended: the tracked id as the application sent it

    static Observation active(Session s) { return {Kind::active, std::move(s), {}}; }
    static Observation seen(Session s) { return {Kind::seen, std::move(s), {}}; }
    static Observation lobby(Session s) { return {Kind::lobby, std::move(s), {}}; }
    static Observation ended(std::string id) { return {Kind::ended, {}, std::move(id)}; }
    static Observation unknown() { return {}; }
    bool operator==(const Observation&) const = default;
  };

  using Link = std::pair<Platform, std::string>;

  // The platform and meeting code of a meeting address (Meet, Zoom, Teams); never facetime.
  static std::optional<Link> meetingLink(std::string_view url);
  // The Meet code of a Meet call address ("https", the Meet host, a path that is a code).
  static std::optional<std::string> meetCode(std::string_view url);
  // "platform/code" split at its first "/" (empty pieces dropped), when the code is valid for
  // the platform.
  static std::optional<Link> parseSessionCode(std::string_view code);
  static bool isValidCode(std::string_view code, Platform platform);
};

} // namespace orv
