#pragma once

#include "base/Clock.h"
#include "base/CompletionGroup.h"
#include "base/CountingSemaphore.h"
#include "common/MeetingRepoCandidate.h"
#include "common/MeetingRepoCatalogueRequest.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

// The git repositories under the user's home folder that the meeting review can tie projects to,
// each with its names and aliases. Nothing outside the home folder is ever listed, read or
// reported. Results are cached per root set for five minutes.
class MeetingRepoCatalogue {
public:
  MeetingRepoCatalogue() = delete;

  static constexpr const char* relativeRootText =
      "Repo roots must be absolute paths inside your home folder.";
  static constexpr const char* outsideRootText = "Repo roots must stay inside your home folder.";
  static constexpr const char* gitProgram = "/usr/bin/git";
  static constexpr size_t candidateLimit = 500;
  static constexpr int listedDepthLimit = 3;
  static constexpr double scanSeconds = 10;
  static constexpr double gitSeconds = 3;
  static constexpr size_t gitOutputLimit = 16384;
  static constexpr double cacheSeconds = 300;
  static constexpr size_t cacheEntryLimit = 15;
  static constexpr size_t smallFileLimit = 65536;
  static constexpr size_t aliasLimit = 10;
  static constexpr size_t aliasLength = 200;

  // One scan: shared by the walk and the inspections it starts, which may outlive it.
  struct Scan {
    Scan(const Clock& clock, TimePoint deadline) : clock(clock), deadline(deadline) {}
    const Clock& clock;
    const TimePoint deadline;
    std::mutex lock;
    std::map<std::string, MeetingRepoCandidate> repos;
    bool closed = false;
    CompletionGroup group;

    bool pastDeadline() const { return clock.now() >= deadline; }
    bool isLive(); // neither closed nor full, deadline not passed
    bool isClosedOrFull();
    // Stores the candidate while the scan is live (replacing one with the same path).
    void insert(MeetingRepoCandidate candidate);
  };

  struct CacheEntry {
    TimePoint expires;
    std::vector<MeetingRepoCandidate> repos;
  };

  // The repositories below the request's roots (the home folder's "Code" when there are none),
  // sorted by path. Throws MeetingLiveError::helper for a root that is relative or outside the
  // home folder. `home` defaults to the user database's home folder. Work still running at the
  // deadline ends by itself within a git run's 3 s, reading `clock` until then, so `clock` must
  // outlive the call by that much (the system clock does).
  static std::vector<MeetingRepoCandidate>
  catalogue(const MeetingRepoCatalogueRequest& request, const Clock& clock = Clock::system(),
            const std::optional<std::string>& home = std::nullopt);

  static void walk(const std::shared_ptr<Scan>& scan, const std::vector<std::string>& roots,
                   const std::string& home);
  // Turns a folder holding ".git" into a candidate; gives its inspection slot back and leaves
  // the scan's group at the end.
  static void inspect(const std::shared_ptr<Scan>& scan, const std::string& folder,
                      const std::string& home);
  // The top-level folder git reports for `folder` (the main repository of a linked worktree),
  // when it is a folder inside home.
  static std::optional<std::string> repositoryTop(const std::string& folder,
                                                  const std::string& home, const Clock& clock,
                                                  TimePoint deadline);

  // The path with links resolved and "." and ".." removed; a path that cannot be resolved
  // (it does not exist) only loses its "." and ".." lexically.
  static std::string canonicalPath(const std::string& path);
  // The user database's home folder, canonical.
  static std::string homeFolder();
  static bool isInsideHome(const std::string& canonicalPath, const std::string& home);
  // The first 64 KiB of a regular file inside home, when they are UTF-8.
  static std::optional<std::string> readSmallTextFile(const std::filesystem::path& file,
                                                      const std::string& home);
  // The other names of the project in `folder`: its manifests' names, README heading and Xcode
  // projects, with spaced, hyphenated and lower-camel forms of these and of the folder's name.
  static std::vector<std::string> aliases(const std::string& folder, const std::string& home);
  // The one gate of every alias: trimmed, 1 to 200 characters, at most 10, new in lower case.
  static void addAlias(const std::string& candidate, std::vector<std::string>& aliases,
                       std::set<std::string>& seen);

  static std::mutex& cacheLock();
  static std::map<std::vector<std::string>, CacheEntry>& cache();
  static CountingSemaphore& inspectionSlots();
  static const std::set<std::string>& skippedDirectoryNames();

private:
  static std::vector<std::string> validatedRoots(const std::vector<std::string>& roots,
                                                 const std::string& home);
  static std::vector<MeetingRepoCandidate> scan(const std::vector<std::string>& roots,
                                                const std::string& home, const Clock& clock,
                                                TimePoint deadline);
  static void store(const std::vector<std::string>& key,
                    const std::vector<MeetingRepoCandidate>& repos, const Clock& clock);
};

} // namespace orv
