#pragma once

#include "app/integrations/IntegrationPlugin.h"
#include "base/Signal.h"

namespace orv {

// A plugin that announces the changes of its published fields, one signal per field, each
// after the field has its new value. Main thread only.
class ObservableIntegrationPlugin : public IntegrationPlugin {
public:
  IntegrationConnectionState connectionState() const override { return connectionState_; }

  Signal<> connectionStateChanged;

protected:
  void setConnectionState(IntegrationConnectionState state) {
    connectionState_ = state;
    connectionStateChanged.notify();
  }

private:
  IntegrationConnectionState connectionState_ = IntegrationConnectionState::disconnected;
};

} // namespace orv
