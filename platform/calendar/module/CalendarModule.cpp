// The entry point of the module "calendar" (platform/calendar/CalendarModuleTable.h).
#include "platform/calendar/CalendarModuleTable.h"
#include "platform/calendar/EdsCalendarStore.h"
#include "platform/calendar/EdsContactsSource.h"

namespace {

const orv::CalendarModuleTable calendarTable{
    [](std::chrono::milliseconds bound) -> orv::CalendarConnection* {
      return new orv::EdsCalendarStore(bound);
    },
    [](std::chrono::milliseconds bound) -> orv::ContactsConnection* {
      return new orv::EdsContactsSource(bound);
    },
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by this plain string. The
// result is untyped: the caller casts it to const CalendarModuleTable* and must not free it.
extern "C" __attribute__((visibility("default"))) const void* orvCalendarModule() {
  return &calendarTable;
}
