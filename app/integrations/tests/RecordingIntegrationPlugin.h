/*
 * Provides a plugin for tests whose connect and disconnect call their completion before returning,
 * so no executor has to be pumped. The connection state goes through the observable base class,
 * which lets tests drive code that watches it.
 */
#pragma once

#include "app/integrations/ObservableIntegrationPlugin.h"

#include <exception>
#include <memory>
#include <string>

namespace orv::testing {

// A plugin whose connect and disconnect end at once, failing with `failure` when it is set.
class RecordingIntegrationPlugin : public ObservableIntegrationPlugin {
public:
  // An empty name falls back to the id. The initialiser reads id_, which works because id_ is
  // declared before name_.
  RecordingIntegrationPlugin(
      std::string id, IntegrationCategory category,
      IntegrationConnectionState state = IntegrationConnectionState::disconnected,
      std::string name = {})
      : id_(std::move(id)), name_(name.empty() ? id_ : std::move(name)), category_(category) {
    setConnectionState(state);
  }
  std::string id() const override { return id_; }
  std::string displayName() const override { return name_; }
  std::string iconName() const override { return "calendar"; }
  IntegrationCategory category() const override { return category_; }
  std::string description() const override { return ""; }
  IntegrationConnectMode connectMode() const override { return {}; }
  std::vector<std::string> benefits() const override { return {}; }
  std::vector<OutputType> supportedOutputTypes() const override { return {}; }
  void connect(Completion done) override {
    // Counted before the failure check, so refused attempts are included.
    ++connects;
    if (failure)
      return done(Outcome<std::monostate>::failure(failure));
    // Set before done runs, so the callback already finds the plugin connected.
    setConnectionState(IntegrationConnectionState::connected);
    done(Outcome<std::monostate>::success({}));
  }
  void disconnect(Completion done) override {
    if (failure)
      return done(Outcome<std::monostate>::failure(failure));
    setConnectionState(IntegrationConnectionState::disconnected);
    done(Outcome<std::monostate>::success({}));
  }
  // Stays in force for both operations until it is reset to null; a failing call leaves the
  // connection state as it was.
  std::exception_ptr failure;
  int connects = 0;

private:
  std::string id_, name_;
  IntegrationCategory category_;
};

} // namespace orv::testing
