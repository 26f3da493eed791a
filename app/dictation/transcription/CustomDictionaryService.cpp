/*
 * Keeps the user's dictionary words in local settings and mirrors them to the backend. Lists from
 * storage, edits and the cloud pass through contextualStrings, which puts the product name first
 * and drops blanks and duplicates. An edit raises the revision, is stored with a pending flag and
 * is pushed later on the main executor. Answers are matched against the revision remembered at the
 * request, so a late one does not undo a newer edit.
 */
#include "app/dictation/transcription/CustomDictionaryService.h"

#include "base/SettingsStore.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <unicode/normalizer2.h>

namespace orv {
namespace {
using namespace UnicodeText;

// Equal ignoring case, canonically equivalent forms included.
std::string comparisonKey(const std::string& word) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // Folding handles case and NFD handles accents, so é as one character and as e plus a combining
  // mark get the same key. If the normaliser fails, the folded form alone is used.
  std::string folded = foldCase(word);
  if (U_FAILURE(status) || !nfd)
    return folded;
  icu::UnicodeString normal = nfd->normalize(u16(folded), status);
  return U_FAILURE(status) ? folded : u8(normal);
}

} // namespace

std::vector<std::string>
CustomDictionaryService::contextualStrings(const std::vector<std::string>& words) {
  std::vector<std::string> result{productName};
  std::vector<std::string> keys{comparisonKey(productName)};
  for (const auto& word : words) {
    // Cut before the key is made, so words that differ only after 50 characters count as one.
    std::string entry = graphemePrefix(trimmedWhitespaceAndNewlines(word), 50);
    if (entry.empty())
      continue;
    std::string key = comparisonKey(entry);
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      continue;
    result.push_back(entry);
    keys.push_back(key);
    // The product name counts too, which leaves room for 99 words.
    if (result.size() == 100)
      break;
  }
  return result;
}

std::vector<std::string> CustomDictionaryService::storedContextualStrings() {
  return storedContextualStrings(SettingsStore::standard());
}

std::vector<std::string>
CustomDictionaryService::storedContextualStrings(const SettingsStore& defaults) {
  return contextualStrings(
      defaults.stringList("customDictionary").value_or(std::vector<std::string>{}));
}

} // namespace orv

// The instance part: the list of the custom dictionary page and its cloud mirror.
#include "app/backend/APIClient.h"
#include "app/backend/DictionaryRequest.h"
#include "app/backend/DictionaryResponse.h"
#include "base/Executor.h"

#include <unicode/uchar.h>

namespace orv {

bool CustomDictionaryService::isAcceptableWord(const std::string& word) {
  icu::UnicodeString text = UnicodeText::u16(UnicodeText::trimmedWhitespaceAndNewlines(word));
  // Steps by code point, so a surrogate pair is classed as one character. The ends were trimmed
  // first: a final newline passes, a tab inside the word does not.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    switch (u_charType(text.char32At(i))) {
    case U_CONTROL_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      break;
    }
  }
  return true;
}

CustomDictionaryService::CustomDictionaryService(APIClient& apiClient, SettingsStore& defaults,
                                                 Executor& main, CurrentUser currentUser)
    : apiClient_(apiClient), defaults_(defaults), main_(main),
      currentUser_(std::move(currentUser)) {
  words_ = storedContextualStrings(defaults_);
  pendingUser_ = defaults_.string(pendingUserKey).value_or("");
  // Without a stored flag the size decides: one entry is the product name, so two or more mean the
  // user has added something.
  if (auto flag = defaults_.object(pendingKey))
    hasPendingChanges_ = defaults_.boolValue(pendingKey);
  else // written before the flag existed: the user's own words have never been pushed
    hasPendingChanges_ = words_.size() >= 2;
  if (hasPendingChanges_)
    persist();
}

// Callbacks posted to the main executor check this flag and drop out once the object is gone.
CustomDictionaryService::~CustomDictionaryService() {
  *alive_ = false;
}

void CustomDictionaryService::persist() {
  defaults_.set(storageKey, words_);
  defaults_.set(pendingKey, hasPendingChanges_);
  if (hasPendingChanges_)
    defaults_.set(pendingUserKey, pendingUser_);
  else
    defaults_.remove(pendingUserKey);
}

void CustomDictionaryService::markEdited() {
  ++revision_;
  hasPendingChanges_ = true;
  if (currentUser_)
    pendingUser_ = currentUser_();
  persist();
  changed.notify();
  std::weak_ptr<bool> alive = alive_;
  // Posted, not called, so words_ is read later and edits made before the task runs go out in one
  // push.
  main_.post([this, alive] {
    if (auto a = alive.lock(); a && *a)
      syncPendingChanges();
  });
}

void CustomDictionaryService::addWord(const std::string& word) {
  if (!isAcceptableWord(word))
    return;
  std::vector<std::string> candidate = words_;
  candidate.push_back(word);
  candidate = contextualStrings(candidate);
  // Equal lists cover a blank word, a duplicate and a full list, where the new word is cut off as
  // entry 101.
  if (candidate == words_)
    return;
  words_ = std::move(candidate);
  markEdited();
}

void CustomDictionaryService::removeWord(int64_t index) {
  if (index < 0 || uint64_t(index) >= words_.size())
    return;
  if (words_[size_t(index)] == productName)
    return;
  words_.erase(words_.begin() + index);
  markEdited();
}

void CustomDictionaryService::loadFromCloud(std::function<void()> done) {
  // Pending edits of another account are not this user's: the backend's list wins.
  if (hasPendingChanges_ && currentUser_ && !pendingUser_.empty()) {
    std::string user = currentUser_();
    if (!user.empty() && user != pendingUser_) {
      hasPendingChanges_ = false;
      persist();
    }
  }
  // Loading now would replace edits the backend has not seen, so they are pushed instead.
  if (hasPendingChanges_)
    return syncPendingChanges(std::move(done));
  const int64_t remembered = revision_;
  std::weak_ptr<bool> alive = alive_;
  apiClient_.get<DictionaryResponse>(
      path, [this, alive, remembered, done = std::move(done)](Outcome<DictionaryResponse> r) {
        main_.post([this, alive, remembered, done, r = std::move(r)] {
          if (auto a = alive.lock(); !a || !*a)
            return;
          if (!r.ok()) {
            syncError_ = loadFailedText;
          } else if (revision_ == remembered && !hasPendingChanges_) {
            words_ = contextualStrings(r.value().words);
            persist();
            syncError_.reset();
          } // else answered after a local edit: dropped
          changed.notify();
          if (done)
            done();
        });
      });
}

void CustomDictionaryService::syncPendingChanges(std::function<void()> done) {
  // Here done runs at once, before the push under way has finished. Edits made meanwhile are still
  // picked up, as pushOnce repeats until none are pending or a push fails.
  if (isSyncing_) {
    if (done)
      done();
    return;
  }
  isSyncing_ = true;
  changed.notify();
  pushOnce(std::move(done));
}

void CustomDictionaryService::pushOnce(std::function<void()> done) {
  if (!hasPendingChanges_)
    return finishPush(std::move(done));
  // Say revision 4 is sent and an edit makes it 5 before the answer: the flag stays set and the
  // next round sends the newer list. With no edit the flag is cleared and the next round ends the
  // push.
  const int64_t remembered = revision_;
  std::weak_ptr<bool> alive = alive_;
  apiClient_.put<DictionaryResponse>(
      path, DictionaryRequest{words_},
      [this, alive, remembered, done = std::move(done)](Outcome<DictionaryResponse> r) {
        main_.post([this, alive, remembered, done, r = std::move(r)]() mutable {
          if (auto a = alive.lock(); !a || !*a)
            return;
          if (!r.ok()) {
            // The flag stays set, so a later edit or load tries again.
            syncError_ = syncFailedText;
            return finishPush(std::move(done));
          }
          if (revision_ == remembered) {
            hasPendingChanges_ = false;
            persist();
          }
          syncError_.reset();
          pushOnce(std::move(done));
        });
      });
}

void CustomDictionaryService::finishPush(std::function<void()> done) {
  // Cleared before done runs, so done can start another sync.
  isSyncing_ = false;
  changed.notify();
  if (done)
    done();
}

} // namespace orv
