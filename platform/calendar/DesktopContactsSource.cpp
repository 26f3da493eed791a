/*
 * Forwards address book calls to a source made by the loaded module, opened once on first use and
 * then kept. Each forwarding method asks source() first and, when that gives null, answers false
 * or returns a result that carries failure_ as its text.
 */
#include "platform/calendar/DesktopContactsSource.h"

#include "base/FeatureModule.h"
#include "platform/calendar/CalendarModuleTable.h"

namespace orv {

DesktopContactsSource::DesktopContactsSource(std::chrono::milliseconds bound) : bound_(bound) {}

DesktopContactsSource::~DesktopContactsSource() = default;

ContactsConnection* DesktopContactsSource::source() {
  // Concurrent first callers wait here for one opening. A caught FeatureModuleError counts as
  // done, so later calls reuse failure_ and do not load again.
  std::call_once(opened_, [this] {
    try {
      const auto& module =
          FeatureModule::table<CalendarModuleTable>(calendarModuleName, calendarModuleEntry);
      source_.reset(module.newContactsSource(bound_));
    } catch (const FeatureModuleError& error) {
      failure_ = error.userText();
    }
  });
  return source_.get();
}

bool DesktopContactsSource::available() {
  auto* source = this->source();
  return source && source->available();
}

ContactsSource::Found DesktopContactsSource::search(const std::string& name) {
  auto* source = this->source();
  return source ? source->search(name) : Found{{}, failure_};
}

bool DesktopContactsSource::readable() {
  auto* source = this->source();
  return source && source->readable();
}

ContactDirectory::Listing DesktopContactsSource::list(const std::string& name) {
  auto* source = this->source();
  // Not reachable, no contacts, and the module's error as the reason.
  return source ? source->list(name) : Listing{false, {}, failure_};
}

std::optional<std::string>
DesktopContactsSource::unreachableReason(std::optional<std::chrono::milliseconds> bound) {
  auto* source = this->source();
  return source ? source->unreachableReason(bound) : failure_;
}

} // namespace orv
