#pragma once

#include "base/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class APIClient;
class Executor;
class SettingsStore;

// The user's custom words. The two static operations turn a raw list into the hint list every
// consumer uses (dictation, meeting tracks, the enhancement request): they read the settings
// store directly, so a word saved on the custom dictionary page reaches the next take at once.
//
// An instance holds the list for the custom dictionary page, keeps it under "customDictionary"
// and mirrors it to the backend's "/api/user/dictionary". While local edits are unsent (a stored
// pending flag and an in-memory edit counter) the local list wins over the backend's. Every
// instance operation runs on the main executor; `changed` tells the page to redraw.
class CustomDictionaryService {
public:
  static constexpr const char* productName = "Orvindle";
  static constexpr const char* storageKey = "customDictionary";
  static constexpr const char* pendingKey = "customDictionary.pendingSync";
  // The account whose edits the pending list holds (empty: not known).
  static constexpr const char* pendingUserKey = "customDictionary.pendingUser";
  static constexpr const char* path = "/api/user/dictionary";
  static constexpr const char* loadFailedText =
      "Could not load cloud words. Your saved words are still available on this computer.";
  static constexpr const char* syncFailedText =
      "Saved on this computer. Cloud sync failed. Retry to sync your words to other devices.";

  // The product name first, then each word trimmed and cut to 50 characters; empties and words
  // equal ignoring case (and Unicode form) to an earlier one dropped; at most 100 entries.
  static std::vector<std::string> contextualStrings(const std::vector<std::string>& words);
  // The hints of the list stored under "customDictionary" (absent or not a list: none).
  static std::vector<std::string> storedContextualStrings();
  static std::vector<std::string> storedContextualStrings(const SettingsStore& defaults);
  // Whether a word typed or pasted by the user may be added: no control characters and no line
  // breaks inside it (surrounding white space is trimmed later).
  static bool isAcceptableWord(const std::string& word);

  // The signed-in user's id, empty when nobody is signed in or it is not known.
  using CurrentUser = std::function<std::string()>;

  // Builds the list from the store; a store written before the pending flag existed marks a list
  // with words of the user's own as pending.
  CustomDictionaryService(APIClient& apiClient, SettingsStore& defaults, Executor& main,
                          CurrentUser currentUser = {});
  ~CustomDictionaryService();
  CustomDictionaryService(const CustomDictionaryService&) = delete;
  CustomDictionaryService& operator=(const CustomDictionaryService&) = delete;

  // Who is signed in, asked when an edit is made and when the cloud list is loaded.
  void setCurrentUser(CurrentUser currentUser) { currentUser_ = std::move(currentUser); }

  const std::vector<std::string>& words() const { return words_; }
  const std::optional<std::string>& syncError() const { return syncError_; }
  bool isSyncing() const { return isSyncing_; }
  int64_t revision() const { return revision_; }
  bool hasPendingChanges() const { return hasPendingChanges_; }

  // Adds one word; a word that leaves the list unchanged (empty, a duplicate ignoring case, a
  // full list, or holding control characters or line breaks) is ignored. An effective edit
  // starts a push on the main executor without waiting for it.
  void addWord(const std::string& word);
  // Removes the entry at `index`; out of range and the product name are ignored.
  void removeWord(int64_t index);
  // Pushes pending edits (the local list wins), else fetches the backend's list and replaces
  // the local one, unless an edit happened meanwhile. `done` runs on the main executor.
  void loadFromCloud(std::function<void()> done = {});
  // One push loop at a time: it sends until a PUT completes with no edit in between.
  void syncPendingChanges(std::function<void()> done = {});
  void persist();

  Signal<> changed;

private:
  void pushOnce(std::function<void()> done);
  void finishPush(std::function<void()> done);
  void markEdited();

  APIClient& apiClient_;
  SettingsStore& defaults_;
  Executor& main_;
  CurrentUser currentUser_;
  std::vector<std::string> words_;
  std::optional<std::string> syncError_;
  bool isSyncing_ = false;
  int64_t revision_ = 0;
  bool hasPendingChanges_ = false;
  std::string pendingUser_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
