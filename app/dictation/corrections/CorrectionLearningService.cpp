/*
 * Keeps the list of applications excluded from correction learning, picks out the learned
 * spellings and finds pasted text in a field. All list operations go through excludedApps, which
 * adds the defaults when they are due, and all writes go through storeAppList, which normalizes.
 * Identifiers are compared in lower case but stored as they were entered. Learned spellings flow
 * from the candidate file through learnedSpellings into a cache that lasts for the run. The
 * settings hold the list and two flags recording which defaults were already added.
 */
#include "app/dictation/corrections/CorrectionLearningService.h"

#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"
#include "platform/workspace/ApplicationAliases.h"

#include <algorithm>
#include <unicode/normalizer2.h>
#include <unistd.h>
#include <unordered_set>

#ifndef ORV_BUNDLE_ID
#define ORV_BUNDLE_ID "com.orvindle.mac"
#endif

namespace orv {

namespace {

constexpr auto learnedSpellingWindow = std::chrono::seconds(2'592'000); // 30 days

// The one form used to compare list entries. Sets and lookups must both use it, or an identifier
// in different letter case would slip past the list.
std::string lowerIdentifier(const std::string& id) {
  return TextFolding::lowercased(id);
}

std::unordered_set<std::string> lowerSet(const std::vector<std::string>& list) {
  std::unordered_set<std::string> out;
  for (const auto& id : list)
    out.insert(lowerIdentifier(id));
  return out;
}

// Normalizing here means callers may append blanks or duplicates without checking first.
void storeAppList(SettingsStore& settings, const std::vector<std::string>& list) {
  settings.set(CorrectionLearningService::excludedAppsKey,
               CorrectionLearningService::normalizedAppList(list));
}

std::vector<std::string> storedAppList(const SettingsStore& settings) {
  return settings.stringList(CorrectionLearningService::excludedAppsKey)
      .value_or(std::vector<std::string>{});
}

// Canonically composed, so that equivalent texts compare equal unit for unit.
icu::UnicodeString composed(const icu::UnicodeString& text) {
  // An "e" followed by a combining acute accent becomes the single unit "é". If ICU reports an
  // error the text is returned as it came, and the comparison then needs identical units.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status))
    return text;
  icu::UnicodeString out = nfc->normalize(text, status);
  return U_FAILURE(status) ? text : out;
}

} // namespace

CorrectionLearningService::CorrectionLearningService() : accessibility(MainExecutor::shared()) {}

CorrectionLearningService& CorrectionLearningService::shared() {
  static CorrectionLearningService* instance = new CorrectionLearningService();
  return *instance;
}

void CorrectionLearningService::cancelWatch() {
  if (watch)
    watch->cancel();
  watch.reset();
}

const std::vector<std::string>& CorrectionLearningService::defaultExcludedApps() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> ids{"com.1password.1password",  "com.agilebits.onepassword7",
                                 "com.apple.keychainaccess", "com.bitwarden.desktop",
                                 "in.sinew.Enpass-Desktop",  "com.dashlane.Dashlane"};
    // The Linux ids are part of the full defaults, so a first seeding needs only this list.
    const auto& linux = linuxExcludedApps();
    ids.insert(ids.end(), linux.begin(), linux.end());
    return ids;
  }();
  return list;
}

const std::vector<std::string>& CorrectionLearningService::linuxExcludedApps() {
  // Desktop ids as packages and Flatpak install them (the front window reports its desktop id).
  static const std::vector<std::string> list{"org.keepassxc.KeePassXC",
                                             "keepassxc",
                                             "bitwarden",
                                             "1password",
                                             "com.onepassword.OnePassword",
                                             "org.gnome.seahorse.Application",
                                             "seahorse",
                                             "enpass"};
  return list;
}

std::string CorrectionLearningService::ownBundleIdentifier() {
  return ORV_BUNDLE_ID;
}

std::vector<std::string>
CorrectionLearningService::normalizedAppList(const std::vector<std::string>& list) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& entry : list) {
    std::string trimmed = UnicodeText::trimmedWhitespaceAndNewlines(entry);
    // insert reports whether the lower-case form is new, so the first spelling wins and order is
    // kept: " Foo ", "foo" and "" give just "Foo".
    if (!trimmed.empty() && seen.insert(lowerIdentifier(trimmed)).second)
      out.push_back(std::move(trimmed));
  }
  return out;
}

// The flags, not the contents of the list, decide about seeding, so a default the user removed
// stays removed and an emptied list stays empty. This read can write to the settings.
std::vector<std::string> CorrectionLearningService::excludedApps(SettingsStore& settings) {
  const bool seeded = settings.boolValue(exclusionsSeededKey);
  if (seeded && settings.boolValue(linuxExclusionsSeededKey))
    return normalizedAppList(storedAppList(settings));
  settings.set(exclusionsSeededKey, true);
  settings.set(linuxExclusionsSeededKey, true);
  auto list = storedAppList(settings);
  // Without the first flag the full defaults are added. With only the first flag set, just the
  // Linux ids are, so that other defaults the user removed don't come back.
  const auto& defaults = seeded ? linuxExcludedApps() : defaultExcludedApps();
  // Defaults go after the stored entries, so on a duplicate the normalizing below keeps the user's
  // spelling and position.
  list.insert(list.end(), defaults.begin(), defaults.end());
  list = normalizedAppList(list);
  storeAppList(settings, list);
  return list;
}

bool CorrectionLearningService::isExcluded(const std::optional<std::string>& bundleIdentifier,
                                           SettingsStore& settings) {
  // An application that can't be identified counts as excluded. This answer comes before the
  // settings are touched, so it never triggers seeding.
  if (!bundleIdentifier || bundleIdentifier->empty() || *bundleIdentifier == ownBundleIdentifier())
    return true;
  return lowerSet(excludedApps(settings)).count(lowerIdentifier(*bundleIdentifier)) > 0;
}

bool CorrectionLearningService::isExcluded(const std::optional<std::string>& bundleIdentifier) {
  return isExcluded(bundleIdentifier, SettingsStore::standard());
}

void CorrectionLearningService::addExcludedApp(const std::string& bundleIdentifier,
                                               SettingsStore& settings) {
  // Loads through excludedApps so that any due defaults are in the list before it is stored again.
  // A blank or already listed identifier changes nothing, because storing drops it.
  auto list = excludedApps(settings);
  list.push_back(bundleIdentifier);
  storeAppList(settings, list);
}

void CorrectionLearningService::removeExcludedApp(const std::string& bundleIdentifier,
                                                  SettingsStore& settings) {
  // Seeding has to happen before the removal. If it came later, the next read would append the
  // very default that was just removed.
  auto list = excludedApps(settings);
  const std::string lower = lowerIdentifier(bundleIdentifier);
  std::erase_if(list, [&](const std::string& id) { return lowerIdentifier(id) == lower; });
  storeAppList(settings, list);
}

std::vector<CorrectionLearningService::PickableApp>
CorrectionLearningService::pickableApps(const Workspace& workspace, SettingsStore& settings) {
  // One set does two jobs: it starts with the excluded identifiers and gains each application as
  // it is offered.
  auto taken = lowerSet(excludedApps(settings));
  const std::string own = ownBundleIdentifier();
  const int ownProcess = int(::getpid());
  std::vector<PickableApp> out;
  for (const auto& running : workspace.runningApplications()) {
    const auto& app = running.application;
    // The presence checks stand left of the dereferences and protect them by short-circuit, so
    // keep the order. Our own process is also matched by process id, which catches it when it is
    // reported under another identifier.
    if (running.activationPolicy != Workspace::ActivationPolicy::regular || !app.bundleIdentifier ||
        app.bundleIdentifier->empty() || !app.localizedName || app.localizedName->empty() ||
        *app.bundleIdentifier == own || app.processIdentifier == ownProcess)
      continue;
    if (!taken.insert(lowerIdentifier(*app.bundleIdentifier)).second)
      continue; // excluded, or a second instance of one already offered
    out.push_back({*app.localizedName, *app.bundleIdentifier});
  }
  std::stable_sort(out.begin(), out.end(), [](const PickableApp& a, const PickableApp& b) {
    return TextFolding::folded(a.name, TextFolding::caseInsensitive) <
           TextFolding::folded(b.name, TextFolding::caseInsensitive);
  });
  return out;
}

std::string CorrectionLearningService::appDisplayName(const std::string& bundleIdentifier,
                                                      const DesktopEntries& entries) {
  // An exact id wins even if it comes later in the list, so an alias match is only remembered
  // while the loop goes on. The first alias found is kept.
  const DesktopEntries::Entry* aliased = nullptr;
  for (const auto& entry : entries.entries()) {
    if (entry.name.empty())
      continue;
    if (entry.id == bundleIdentifier)
      return entry.name;
    if (!aliased && ApplicationAliases::bundleIdentifier(entry.id) == bundleIdentifier)
      aliased = &entry; // "com.google.Chrome" for google-chrome.desktop
  }
  if (aliased)
    return aliased->name;
  // Not installed here: the Linux application the identifier stands for, else the identifier.
  return ApplicationAliases::linuxName(bundleIdentifier).value_or(bundleIdentifier);
}

std::vector<std::string>
CorrectionLearningService::learnedSpellings(const std::vector<CorrectionCandidate>& list,
                                            WallTime now) {
  std::unordered_set<std::string> claimed;
  std::vector<std::string> out;
  for (const auto& c : list) {
    // Promoted and declined candidates count at any age. One still undecided counts up to and
    // including 30 days after it was last seen, and after that it no longer blocks others.
    bool considered = c.promoted || c.declined || now - c.lastSeenAt <= learnedSpellingWindow;
    if (!considered)
      continue;
    // Case and accents are folded away, so "Café" and "cafe" compete for the same key.
    std::string key = TextFolding::folded(c.correctWord, TextFolding::caseInsensitive |
                                                             TextFolding::diacriticInsensitive);
    // insert must stay first in this condition: a candidate claims its key even when it is not
    // returned. A declined "Café" followed by a promoted "cafe" therefore yields nothing, while
    // the reverse order yields "cafe".
    if (claimed.insert(key).second && c.promoted && !c.declined)
      out.push_back(c.correctWord);
  }
  return out;
}

std::vector<std::string> CorrectionLearningService::promotedWords() {
  // The function runs only while nothing is cached, so candidates that change in the file later
  // are not seen until the next run.
  return PromotedKeywordCache::shared().words([] {
    WallTime now = Clock::system().wallNow();
    return learnedSpellings(CorrectionCandidateStore().candidates(), now);
  });
}

PromotedKeywordCache& PromotedKeywordCache::shared() {
  static PromotedKeywordCache* instance = new PromotedKeywordCache();
  return *instance;
}

std::vector<std::string>
PromotedKeywordCache::words(const std::function<std::vector<std::string>()>& compute) {
  {
    // The lock covers only the check. Computing happens outside it, so a slow file read doesn't
    // hold up other threads at the mutex.
    std::lock_guard lock(lock_);
    if (words_)
      return *words_;
  }
  auto computed = compute();
  std::lock_guard lock(lock_);
  // An empty result is stored too and counts as computed, because the optional then holds an empty
  // list.
  words_ = computed;
  return computed;
}

std::optional<int64_t> locateInsertedText(const std::string& value, int64_t cursor,
                                          const std::string& text) {
  const icu::UnicodeString field = UnicodeText::u16(value);
  const icu::UnicodeString inserted = UnicodeText::u16(text);
  // Lengths are in UTF-16 units, the same units as the cursor, so a character outside the basic
  // plane counts as two.
  const int64_t n = inserted.length(), length = field.length();
  if (n < 1)
    return std::nullopt;
  const icu::UnicodeString wanted = composed(inserted);
  // The range checks come first and keep substring inside the field. For "say hello" with the
  // cursor at 9 and "hello" as text, units 4 to 9 match and the result is 4.
  if (cursor > 0 && length >= cursor && cursor - n >= 0 &&
      composed(UnicodeText::substring(field, int32_t(cursor - n), int32_t(cursor))) == wanted)
    return cursor - n;
  // Reached when the cursor is out of range or the text isn't right before it. With the cursor at
  // 3 in "say hello", 3 - 5 is negative, so the end of the field decides: 9 - 5 = 4.
  if (composed(field).endsWith(wanted))
    return length - n;
  return std::nullopt;
}

} // namespace orv
