#pragma once

#include "app/dictation/panel/FloatingPanelController.h"
#include "base/Log.h"

namespace orv {

// Delivery of a take's text until pasting and the pasteboard exist in this build: it says what
// would have happened, without the text itself.
class UnavailableTakeDelivery final : public FloatingPanelController::Delivery {
public:
  void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) override {
    Log::line("FloatingPanel", "Paste is not available in this build (" +
                                   std::to_string(text.size()) + " bytes of text)");
    done(DeliveryOutcome::inNotes);
  }
  void copyToPasteboard(const std::string& text) override {
    Log::line("FloatingPanel", "The pasteboard is not available in this build (" +
                                   std::to_string(text.size()) + " bytes of text)");
  }
};

} // namespace orv
