#pragma once

#include "platform/calendar/CalendarConnection.h"
#include "platform/calendar/ContactsConnection.h"

#include <chrono>

namespace orv {

// What the module "calendar" offers (base/FeatureModule.h): the stores over Evolution Data
// Server, made by these functions and used through their interfaces (the program links none of
// their code). Deleted through their virtual destructors.
struct CalendarModuleTable {
  CalendarConnection* (*newCalendarStore)(std::chrono::milliseconds bound);
  ContactsConnection* (*newContactsSource)(std::chrono::milliseconds bound);
};

// The module's name and its entry point's.
inline constexpr const char* calendarModuleName = "calendar";
inline constexpr const char* calendarModuleEntry = "orvCalendarModule";

} // namespace orv
