/*
 * Scores the apps that a note's intents hold drafts for and picks the best few. draftsOf reduces
 * each app's own draft type to a confidence and a time text, so the scoring needs no knowledge of
 * the types. topApps takes the apps from draftApps, scores each one and sorts; nothing is kept
 * between calls.
 */
#include "app/meetings/followups/NoteIntentApps.h"

#include "base/InternetDateTime.h"

#include <algorithm>
#include <chrono>

namespace orv {
namespace {

// One draft as the ranking sees it.
struct RankedDraft {
  std::optional<ExtractionConfidence> confidence;
  // The text as received; it is parsed during scoring, and one that does not parse earns no bonus.
  std::optional<std::string> time;
};

// The caller supplies timeOf because the draft types keep their time in different fields.
template <class Draft, class TimeOf>
std::vector<RankedDraft> rankedDrafts(const std::vector<Draft>& drafts, TimeOf timeOf) {
  std::vector<RankedDraft> out;
  for (const auto& draft : drafts)
    out.push_back({draft.confidence, timeOf(draft)});
  return out;
}

std::vector<RankedDraft> draftsOf(const IntentsExtractResponse& intents, MeetingAction::App app) {
  const auto sendAt = [](const auto& d) { return d.sendAt; };
  switch (app) {
  case MeetingAction::App::gmail:
    return rankedDrafts(intents.emailDrafts, sendAt);
  case MeetingAction::App::whatsapp:
    return rankedDrafts(intents.whatsappDrafts, sendAt);
  case MeetingAction::App::sms:
    return rankedDrafts(intents.smsDrafts, sendAt);
  case MeetingAction::App::calendar:
    return rankedDrafts(intents.calendarEvents, [](const CanonicalCalendarEvent& e) {
      return std::optional<std::string>(e.startAt);
    });
  case MeetingAction::App::reminders:
    return rankedDrafts(intents.reminders, [](const ExtractedReminder& r) {
      return std::optional<std::string>(r.dueAt);
    });
  default:
    return {};
  }
}

// A missing confidence ranks between low and high, so an unrated draft beats one known to be
// doubtful.
int confidenceRank(const std::optional<ExtractionConfidence>& confidence) {
  if (!confidence)
    return 2;
  return *confidence == ExtractionConfidence::high ? 3 : 1;
}

} // namespace

std::vector<MeetingAction::App> NoteIntentApps::draftApps(const IntentsExtractResponse& intents) {
  using App = MeetingAction::App;
  std::vector<App> apps;
  for (App app : {App::gmail, App::whatsapp, App::calendar, App::sms, App::reminders})
    if (!draftsOf(intents, app).empty())
      apps.push_back(app);
  return apps;
}

int NoteIntentApps::noteIntentAppScore(const IntentsExtractResponse& intents,
                                       MeetingAction::App app, WallTime now) {
  const auto drafts = draftsOf(intents, app);
  if (drafts.empty())
    return 0;
  const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  int best = 0;
  std::optional<double> soonest;
  for (const auto& draft : drafts) {
    // The best confidence and the soonest time are gathered separately and may come from different
    // drafts.
    best = std::max(best, confidenceRank(draft.confidence));
    const auto at = draft.time ? parseInternetDateTime(*draft.time) : std::nullopt;
    // Past times are skipped rather than counted as zero, so they cannot hide a later one; a time
    // equal to now counts.
    if (at && *at - nowSeconds >= 0 && (!soonest || *at - nowSeconds < *soonest))
      soonest = *at - nowSeconds;
  }
  const int bonus = !soonest ? 0 : *soonest <= 86'400 ? 40 : *soonest <= 604'800 ? 20 : 0;
  // The bonus and the count add at most 40 + 15 = 55, less than the 100 between confidence ranks,
  // so they only order apps of equal confidence. One high draft due in two hours scores 300 + 40 +
  // 3 = 343.
  return 100 * best + bonus + 3 * std::min<int>(int(drafts.size()), 5);
}

std::vector<MeetingAction::App> NoteIntentApps::topApps(const IntentsExtractResponse& intents,
                                                        WallTime now) {
  auto apps = draftApps(intents);
  std::vector<std::pair<int, MeetingAction::App>> scored;
  for (auto app : apps)
    scored.push_back({noteIntentAppScore(intents, app, now), app});
  // The sort must be stable, or apps with equal scores could lose the order of draftApps and a
  // different three could be kept.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  apps.clear();
  for (std::size_t i = 0; i < scored.size() && i < 3; ++i)
    apps.push_back(scored[i].second);
  return apps;
}

} // namespace orv
