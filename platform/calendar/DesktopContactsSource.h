#pragma once

#include "platform/calendar/ContactsConnection.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

// The user's address books (Evolution Data Server) as the application uses them: the source of
// the module "calendar", opened at the first call, so that a start loads none of EDS's
// libraries. Where the module cannot be opened, every call says why (its error's text) and
// finds nobody. Safe from any thread, as the source it opens.
class DesktopContactsSource final : public ContactsConnection {
public:
  explicit DesktopContactsSource(std::chrono::milliseconds bound = std::chrono::seconds(1));
  ~DesktopContactsSource() override;

  bool available() override;
  Found search(const std::string& name) override;
  bool readable() override;
  Listing list(const std::string& name) override;
  using ContactsConnection::unreachableReason;
  std::optional<std::string>
  unreachableReason(std::optional<std::chrono::milliseconds> bound) override;

private:
  // The module's source; none with `failure_` set when the module could not be opened.
  ContactsConnection* source();

  std::chrono::milliseconds bound_;
  std::once_flag opened_;
  std::unique_ptr<ContactsConnection> source_;
  std::string failure_;
};

} // namespace orv
