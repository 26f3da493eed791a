#pragma once

#include "app/integrations/IntegrationEnvironment.h"
#include "app/integrations/ObservableIntegrationPlugin.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class CalendarStore;

// The desktop's own calendars (Evolution Data Server). The desktop asks no permission: a
// calendar store that can be reached counts as full access, one that cannot as refused. The
// store is asked off the main thread; the answer lands on the main executor. Main thread only.
class AppleCalendarPlugin final : public ObservableIntegrationPlugin {
public:
  AppleCalendarPlugin();
  explicit AppleCalendarPlugin(IntegrationEnvironment environment);
  ~AppleCalendarPlugin() override;

  std::string id() const override { return "apple_calendar"; }
  std::string displayName() const override { return "Desktop Calendar"; }
  std::string iconName() const override { return "calendar"; }
  IntegrationCategory category() const override { return IntegrationCategory::calendar; }
  std::string description() const override;
  IntegrationConnectMode connectMode() const override {
    return IntegrationConnectMode::automatic();
  }
  std::vector<std::string> benefits() const override;
  std::vector<OutputType> supportedOutputTypes() const override {
    return {OutputType::calendarEvent};
  }

  // `connected` when the store grants access, else `disconnected`. Runs at construction; a
  // connect or disconnect started meanwhile wins over its answer.
  void refreshAuthorizationStatus(std::function<void()> done = {});
  // Refused: `disconnected` and `accessDenied`.
  void connect(Completion done) override;
  // Only the state: the desktop's calendars are left as they are.
  void disconnect(Completion done) override;

  const std::shared_ptr<CalendarStore>& eventStore() const { return eventStore_; }

private:
  // Asks the store off the main thread and hands the answer to `answer` on the main executor.
  void askStore(bool request, std::function<void(bool granted)> answer);

  IntegrationEnvironment env_;
  std::shared_ptr<CalendarStore> eventStore_;
  uint64_t generation_ = 0; // counts connects and disconnects, so older answers are dropped
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace orv
