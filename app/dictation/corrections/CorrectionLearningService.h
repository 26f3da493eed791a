#pragma once

#include "app/dictation/corrections/CorrectionCandidateStore.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "base/Executor.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/Workspace.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;

// Correction learning as the rest of the application uses it: the applications whose fields are
// never read back (seeded once with the common password managers), the running applications
// that could join that list, the learned spellings of the correction candidate file, where
// pasted text sits in a field, and the slot of the task that would watch the user's edits after
// a paste. No such task exists yet, so the slot stays empty.
class CorrectionLearningService {
public:
  struct PickableApp {
    std::string name;
    std::string bundleIdentifier;
    bool operator==(const PickableApp&) const = default;
  };

  // Created on first use, never freed.
  static CorrectionLearningService& shared();

  // The service's own client of the detector service, for reading other applications' fields.
  GoogleMeetDetectionClient accessibility;
  CorrectionCandidateStore store;
  // The running edit-watching task; main thread only.
  std::optional<Cancellable> watch;
  // Cancels the task in `watch`, if any, and empties the slot.
  void cancelWatch();

  // The settings keys.
  static constexpr const char* excludedAppsKey = "correctionLearningExcludedApps";
  static constexpr const char* exclusionsSeededKey = "correctionLearningExclusionsSeeded";
  // Set once the Linux password managers have been added (a list seeded before they were known
  // gets them once, beside what the user chose).
  static constexpr const char* linuxExclusionsSeededKey = "correctionLearningExclusionsSeeded.v2";
  static constexpr const char* enabledKey = "correctionLearningEnabled";
  static const std::vector<std::string>& defaultExcludedApps();
  // The Linux password managers' desktop ids among the defaults.
  static const std::vector<std::string>& linuxExcludedApps();
  static std::string ownBundleIdentifier();

  // Trimmed, blanks dropped, first of each identifier kept ignoring letter case.
  static std::vector<std::string> normalizedAppList(const std::vector<std::string>& list);
  // True for no identifier, ours, and any listed one (ignoring letter case).
  static bool isExcluded(const std::optional<std::string>& bundleIdentifier,
                         SettingsStore& settings);
  static bool isExcluded(const std::optional<std::string>& bundleIdentifier);
  // The first read ever appends the default password managers and stores the list; a list
  // seeded before the Linux ones were known gets those once.
  static std::vector<std::string> excludedApps(SettingsStore& settings);
  static void addExcludedApp(const std::string& bundleIdentifier, SettingsStore& settings);
  static void removeExcludedApp(const std::string& bundleIdentifier, SettingsStore& settings);
  // The regular running applications that are neither ours nor excluded, one per identifier,
  // sorted by name ignoring case (stable).
  static std::vector<PickableApp> pickableApps(const Workspace& workspace, SettingsStore& settings);
  // The name of the installed application with that identifier, else the name of the Linux
  // application it stands for, else the identifier. The identifier is only compared with the
  // entries' ids, never used as a path.
  static std::string appDisplayName(const std::string& bundleIdentifier,
                                    const DesktopEntries& entries);

  // The learned spellings, worked out once per run from the default candidate file.
  static std::vector<std::string> promotedWords();
  // The learned spellings of these candidates at `now`, in file order: the first considered
  // candidate of each folded correct word decides; only promoted, undeclined ones count.
  static std::vector<std::string> learnedSpellings(const std::vector<CorrectionCandidate>& list,
                                                   WallTime now);

private:
  CorrectionLearningService();
};

// The learned spellings of the run, worked out at the first call; two first calls at once may
// both work them out, and the last store wins.
class PromotedKeywordCache {
public:
  static PromotedKeywordCache& shared();
  std::vector<std::string> words(const std::function<std::vector<std::string>()>& compute);

private:
  std::mutex lock_;
  std::optional<std::vector<std::string>> words_;
};

// Where `text` sits in a field's `value`: just before the cursor, else at the end of the field;
// none when it is in neither place or empty. Locations count UTF-16 units; canonically
// equivalent text matches.
std::optional<int64_t> locateInsertedText(const std::string& value, int64_t cursor,
                                          const std::string& text);

} // namespace orv
