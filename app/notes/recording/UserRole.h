#pragma once

#include "app/backend/OutputType.h"
#include "base/RawEnum.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

class SettingsStore;

// The user's line of work; it chooses the output types offered after a recording.
// rawValue(), fromRawValue<UserRole>() (exact, case-sensitive) and allCases<UserRole>() come
// from RawEnum.h.
enum class UserRole { realEstate, sales, tradie, marketer, lawyer, consultant, executive, other };

template <> struct EnumCases<UserRole> {
  static constexpr std::string_view typeName = "UserRole";
  static constexpr std::array cases{
      std::pair{UserRole::realEstate, std::string_view("real_estate")},
      std::pair{UserRole::sales, std::string_view("sales")},
      std::pair{UserRole::tradie, std::string_view("tradie")},
      std::pair{UserRole::marketer, std::string_view("marketer")},
      std::pair{UserRole::lawyer, std::string_view("lawyer")},
      std::pair{UserRole::consultant, std::string_view("consultant")},
      std::pair{UserRole::executive, std::string_view("executive")},
      std::pair{UserRole::other, std::string_view("other")},
  };
};

constexpr const char* userRoleKey = "userRole";

// The role stored under "userRole", read afresh on every call: absent, or any text that is not
// exactly a raw value, is `other`.
UserRole currentUserRole(const SettingsStore& settings);

// The short label marking a role's own output types; none for `other`.
std::optional<std::string_view> badgeLabel(UserRole role);

// The two output types that belong to the role.
std::array<OutputType, 2> roleOutputTypes(UserRole role);

// The five output types offered for the role: its own two, then the general kinds (email,
// meeting minutes, quick list, clean note, task reminder) that are not among them.
std::array<OutputType, 5> quickPicks(UserRole role);

} // namespace orv
