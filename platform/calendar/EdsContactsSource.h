#pragma once

#include "platform/calendar/ContactsConnection.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The user's address books in Evolution Data Server (every enabled one). The spoken name only
// ever enters a query as a field test's value, never as query text. Every call is bounded by
// the time given at creation, since look-ups run on the main thread; address books that are
// not connected within it are tried again on the next call. Safe from any thread.
class EdsContactsSource final : public ContactsConnection {
public:
  explicit EdsContactsSource(std::chrono::milliseconds bound = std::chrono::seconds(1));
  ~EdsContactsSource() override;

  // The registry answers and at least one address book is connected.
  bool available() override;
  // Contacts whose full, given, family or nick name begins with the name (ignoring case).
  Found search(const std::string& name) override;

  // The source registry answers (with or without address books).
  bool readable() override;
  // Each address book gets the bound of its own.
  Listing list(const std::string& name) override;

  using ContactsConnection::unreachableReason;
  std::optional<std::string>
  unreachableReason(std::optional<std::chrono::milliseconds> bound) override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace orv
