/*
 * Defines the integration groups and, through EnumCases, the text that stands for each in JSON.
 */
#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The group an integration belongs to; JSON carries the raw value.
enum class IntegrationCategory { email, calendar, messaging, automation, exportData };

template <> struct EnumCases<IntegrationCategory> {
  static constexpr std::string_view typeName = "IntegrationCategory";
  // These strings are the stored form, so changing one makes older JSON unreadable. The exportData
  // case is written as "Export", not by its enumerator's name.
  static constexpr std::array cases{
      std::pair{IntegrationCategory::email, std::string_view("Email")},
      std::pair{IntegrationCategory::calendar, std::string_view("Calendar")},
      std::pair{IntegrationCategory::messaging, std::string_view("Messaging")},
      std::pair{IntegrationCategory::automation, std::string_view("Automation")},
      std::pair{IntegrationCategory::exportData, std::string_view("Export")},
  };
};

} // namespace orv
