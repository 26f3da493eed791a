/*
 * Reads the stored role and derives from it the badge text and the output types to offer. A caller
 * passes the result of currentUserRole() to the other functions, which depend on nothing but that
 * role. quickPicks() builds on roleOutputTypes(), so changing a role's own pair also changes which
 * general types still fit behind it.
 */
#include "app/notes/recording/UserRole.h"

#include "base/SettingsStore.h"

#include <algorithm>

namespace orv {

UserRole currentUserRole(const SettingsStore& settings) {
  const std::string text = settings.string(userRoleKey).value_or("other");
  return fromRawValue<UserRole>(text).value_or(UserRole::other);
}

std::optional<std::string_view> badgeLabel(UserRole role) {
  switch (role) {
  case UserRole::realEstate:
    return "Real Estate";
  case UserRole::sales:
    return "Sales";
  case UserRole::tradie:
    return "Tradie";
  case UserRole::marketer:
    return "Marketing"; // ours: one word for the profession, like "Legal" and "Consulting"
  case UserRole::lawyer:
    return "Legal";
  case UserRole::consultant:
    return "Consulting";
  case UserRole::executive:
    return "Executive";
  case UserRole::other:
    return std::nullopt;
  }
  return std::nullopt;
}

std::array<OutputType, 2> roleOutputTypes(UserRole role) {
  using T = OutputType;
  switch (role) {
  case UserRole::realEstate:
    return {T::appraisalSummary, T::openHomeReport};
  case UserRole::sales:
    return {T::prospectFollowUp, T::callSummary};
  case UserRole::tradie:
    return {T::jobSiteLog, T::quoteFollowUp};
  case UserRole::marketer:
    return {T::contentBrief, T::campaignDebrief};
  case UserRole::lawyer:
    return {T::caseNote, T::clientAdviceSummary};
  case UserRole::consultant:
    return {T::consultingDebrief, T::workshopRecap};
  case UserRole::executive:
    return {T::executiveBrief, T::boardUpdate};
  case UserRole::other:
    return {T::email, T::cleanNote};
  }
  return {T::email, T::cleanNote};
}

std::array<OutputType, 5> quickPicks(UserRole role) {
  // The order here is the order offered. Five entries are enough: at most two can repeat the
  // role's own, so three remain to fill the five places. Sales gets its pair, then email, meeting
  // minutes and quick list; `other` already owns email and clean note, so the remaining three
  // follow.
  constexpr std::array fill{OutputType::email, OutputType::meetingMinutes, OutputType::quickList,
                            OutputType::cleanNote, OutputType::taskReminder};
  const auto own = roleOutputTypes(role);
  std::array<OutputType, 5> picks{own[0], own[1]};
  size_t next = 2;
  for (OutputType type : fill) {
    if (next == picks.size())
      break;
    if (std::find(own.begin(), own.end(), type) == own.end())
      picks[next++] = type;
  }
  return picks;
}

} // namespace orv
