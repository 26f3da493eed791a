#pragma once

#include "base/Clock.h"
#include "base/UniqueFd.h"
#include "common/MeetingCalendarContext.h"
#include "common/MeetingCalendarFetchRequest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

class ChildProcess;

// The user's calendar events in a time window, fetched by one non-interactive run of Claude
// Code with only its Google Calendar tool allowed, and cached for ten minutes per window
// (its ends rounded to five minutes).
class MeetingCalendarFetcher {
public:
  MeetingCalendarFetcher() = delete;

  static constexpr const char* calendarTool = "mcp__claude_ai_Google_Calendar__list_events";
  static constexpr const char* notFoundText = "Claude CLI executable was not found.";
  static constexpr const char* timedOutText = "Calendar fetch timed out after 45s.";
  static constexpr double roundingSeconds = 300;
  static constexpr double cacheSeconds = 600;
  static constexpr double runSeconds = 45;
  static constexpr double probeSeconds = 5;
  static constexpr double pollSeconds = 0.05;
  static constexpr double killDelaySeconds = 1;
  // The meeting hosts whose links are taken from an event's location.
  static constexpr const char* meetingHosts[] = {"meet.google.com", "teams.microsoft.com",
                                                 "zoom.us"};

  struct CacheEntry {
    std::vector<MeetingCalendarContext> events;
    WallTime timestamp;
  };

  // The events of the request's window. Blocks for the run (at most 45 s of `clock`) and, on
  // first use, the probe of the tool's options. Throws MeetingLiveError::helper with the texts
  // above, or std::system_error when the run folder or the child cannot be made.
  static std::vector<MeetingCalendarContext> fetch(const MeetingCalendarFetchRequest& request,
                                                   const Clock& clock = Clock::system());
  // "<from>_<to>": each end's seconds since 1970 rounded to 300 (halves away from zero).
  static std::string cacheKey(const MeetingCalendarFetchRequest& request);
  // The instruction and options of one run (without the executable).
  static std::vector<std::string> runArguments(const MeetingCalendarFetchRequest& request,
                                               bool noSessionPersistence);

  static std::optional<std::filesystem::path> findClaudeExecutable();
  // Whether the tool's "--help" names "--no-session-persistence"; asked once per process.
  static bool supportsNoSessionPersistence(const std::filesystem::path& executable,
                                           const Clock& clock = Clock::system());
  // Asks the child to end now and kills it a second later if it has not.
  static void stopProcess(const std::shared_ptr<ChildProcess>& child);
  static void removeItem(const std::filesystem::path& location);
  // A handle for writing to an existing file; throws std::system_error.
  static UniqueFd openForWriting(const std::filesystem::path& file);
  // This process's PATH, when set.
  static std::optional<std::string> servicePath();

  // The events in one run's output stream (one JSON value a line), without duplicate ids.
  // Never fails: what it cannot read it skips.
  static std::vector<MeetingCalendarContext> parseStreamOutput(std::string_view output);
  static void collectToolUseIDs(const nlohmann::json& value, const std::string& toolName,
                                std::set<std::string>& ids);
  static std::vector<const nlohmann::json*> collectToolResults(const nlohmann::json& value);
  static std::vector<MeetingCalendarContext> eventsFromContent(const nlohmann::json& value);
  static std::vector<MeetingCalendarContext> eventsFromText(std::string_view text);
  static std::vector<MeetingCalendarContext> eventsFromContainer(const nlohmann::json& object);
  static std::optional<MeetingCalendarContext>
  calendarContextFromEvent(const nlohmann::json& event);
  static std::optional<WallTime> dateFromValue(const nlohmann::json* value);
  static std::optional<WallTime> dateFromString(std::string_view text);

  // Forgets the cache and the probe's answer, for tests that need a fresh process's state.
  static void resetForTesting();

private:
  static std::mutex& cacheLock();
  static std::map<std::string, CacheEntry>& cache();
  static std::mutex& probeLock();
  static std::optional<bool>& noSessionPersistenceSupport();
  static std::vector<MeetingCalendarContext> run(const std::filesystem::path& executable,
                                                 const MeetingCalendarFetchRequest& request,
                                                 const std::string& key, const Clock& clock);
};

} // namespace orv
