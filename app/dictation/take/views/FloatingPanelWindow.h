#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/views/PanelCallbacks.h"
#include "base/Executor.h"

#include <memory>

namespace orv {

class CapsuleMaskedHostingView;
class FloatingRecordingPanelView;
class PanelContentContainerView;
class TransparentPanel;

// The floating panel of one take put together: the transparent panel of the mode's size, its
// content container, the hosting view and the recording panel view filling it. The panel
// starts at alpha 0; the owner places it, shows it without activating and fades it in.
struct FloatingPanelWindow {
  TransparentPanel* panel = nullptr; // owns the rest; deleted with the struct
  PanelContentContainerView* container = nullptr;
  CapsuleMaskedHostingView* hosting = nullptr;
  FloatingRecordingPanelView* view = nullptr;

  FloatingPanelWindow(FloatingPanelViewModel& model, PanelCallbacks callbacks, PanelSources sources,
                      Clock& clock, Executor& main);
  ~FloatingPanelWindow();
  FloatingPanelWindow(const FloatingPanelWindow&) = delete;
  FloatingPanelWindow& operator=(const FloatingPanelWindow&) = delete;

  // Recomputes the clickable area from the model (after expansion, drafts, offers).
  void updateInteractiveRect(bool expanded);

private:
  FloatingPanelViewModel& model_;
};

} // namespace orv
