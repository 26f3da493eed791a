#pragma once

#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "platform/paste/Pasteboard.h"

namespace orv {

// The take's delivery on the desktop: the text goes onto the pasteboard as plain text and is
// pasted into the focused field by the auto-paste service.
class PasteDelivery final : public FloatingPanelController::Delivery {
public:
  PasteDelivery(Pasteboard& pasteboard, AutoPasteService& autoPaste, Accessibility& accessibility)
      : pasteboard_(pasteboard), autoPaste_(autoPaste), accessibility_(accessibility) {}

  void deliver(const std::string& text) override {
    pasteboard_.setString(text);
    autoPaste_.paste();
  }
  void copyToPasteboard(const std::string& text) override { pasteboard_.setString(text); }
  void captureFocusedElement(std::function<void(AccessibilityElementRef)> done) override {
    autoPaste_.captureFocusedElement(std::move(done));
  }
  Accessibility& accessibility() override { return accessibility_; }

private:
  Pasteboard& pasteboard_;
  AutoPasteService& autoPaste_;
  Accessibility& accessibility_;
};

} // namespace orv
