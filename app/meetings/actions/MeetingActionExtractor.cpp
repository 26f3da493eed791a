#include "app/meetings/actions/MeetingActionExtractor.h"

#include "app/meetings/actions/ActionsService.h"
#include "base/Graphemes.h"
#include "base/SettingsStore.h"
#include "base/UnicodeText.h"

#include <atomic>
#include <memory>

namespace orv {
namespace {

std::set<std::string>& emptyKeys() {
  static std::set<std::string> keys;
  return keys;
}

MeetingAction actionOf(const ActionItem& item) {
  MeetingAction a;
  a.title = item.title;
  a.detail = item.detail;
  a.who = item.who;
  a.whenHint = item.whenHint;
  a.needsFile = item.needsFile;
  a.confidence = item.confidence;
  a.quote = item.quote;
  a.kind =
      fromRawValue<MeetingAction::Kind>(rawValue(item.kind)).value_or(MeetingAction::Kind::task);
  a.app =
      fromRawValue<MeetingAction::App>(item.app.value_or("")).value_or(MeetingAction::App::unknown);
  a.priority = fromRawValue<MeetingAction::Priority>(rawValue(item.priority))
                   .value_or(MeetingAction::Priority::normal);
  return a;
}

// Records the result's key and hands the mapped, sorted actions over.
void finish(int64_t noteId, const std::string& transcript, const ActionsService::Items& items,
            const MeetingActionExtractor::Done& done) {
  const std::string key = MeetingActionExtractor::cacheKey(noteId, transcript);
  if (items.empty())
    emptyKeys().insert(key);
  else
    emptyKeys().erase(key);
  std::vector<MeetingAction> actions;
  for (const auto& item : items)
    actions.push_back(actionOf(item));
  done(Outcome<std::vector<MeetingAction>>::success(
      MeetingAction::sortedByPriority(std::move(actions))));
}

} // namespace

void MeetingActionExtractor::extract(const std::string&, const Done& done) const {
  done(Outcome<std::vector<MeetingAction>>::failure(ExtractionError{}));
}

void MeetingActionExtractor::extract(int64_t noteId, std::string transcript,
                                     ActionsService& service, Executor& main,
                                     SettingsStore& defaults, Done done) {
  purgeLegacyCache(defaults);
  using Items = ActionsService::Items;
  auto text = std::make_shared<const std::string>(std::move(transcript));
  auto fail = [&main, done](std::exception_ptr error) {
    main.post([done, error] { done(Outcome<std::vector<MeetingAction>>::failure(error)); });
  };
  service.fetchActions(
      "open", noteId, [&service, &main, noteId, text, done, fail](Outcome<Items> open) {
        if (!open.ok())
          return fail(open.error());
        main.post([&service, &main, noteId, text, done, fail, items = open.value()] {
          const bool shortText =
              Graphemes::count(UnicodeText::trimmedWhitespaceAndNewlines(*text)) <
              minimumExtractLength;
          if (!items.empty() || shortText)
            return finish(noteId, *text, items, done);
          service.extractActions(noteId, [&main, noteId, text, done, fail](Outcome<Items> found) {
            if (!found.ok())
              return fail(found.error());
            main.post([noteId, text, done, items = found.value()] {
              finish(noteId, *text, items, done);
            });
          });
        });
      });
}

std::string MeetingActionExtractor::cacheKey(int64_t noteId, const std::string& transcript) {
  return std::to_string(noteId) + "#" + hexDigest(Crypto::sha256(transcript));
}

std::string MeetingActionExtractor::hexDigest(const ByteVector& digest) {
  return Crypto::hex(digest);
}

std::set<std::string>& MeetingActionExtractor::emptyResultKeys(SettingsStore& defaults) {
  purgeLegacyCache(defaults);
  return emptyKeys();
}

void MeetingActionExtractor::purgeLegacyCache(SettingsStore& defaults) {
  static std::atomic<bool> purged{false};
  if (!purged.exchange(true))
    defaults.remove("meetingActions.v1");
}

} // namespace orv
