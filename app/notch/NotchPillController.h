#pragma once

#include "app/backend/PocketType.h"
#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/notch/NotchPillPresence.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"
#include "platform/screens/Screens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orv {

// Shows a take in the pill over the notch of a screen: a borderless panel that hangs from the
// top edge around the notch, takes clicks only on the pill, widens while the pointer is over
// it, follows display changes and fades out. Also keeps the process-wide flag that says
// whether a pill is on screen. Geometry is in global bottom-up points; the panel converts it.
// Main thread only; every delayed step runs on the main executor and does nothing once the
// controller is gone.
class NotchPillController {
public:
  static constexpr const char* visibilityChangedNotification =
      "Orvindle.notchPillVisibilityChanged";

  // What the panel's content is built from.
  struct Content {
    FloatingPanelViewModel& model;
    std::shared_ptr<NotchPillPresence> presence;
    double notchWidth = 0;
    double notchHeight = 0;
    std::function<void()> onCancel, onUndo, onKeepRaw, onUseThis;
    std::function<void(PocketType)> onChooseStyle;
  };

  // The window that carries the pill.
  class Panel {
  public:
    virtual ~Panel() = default;
    // Builds (or rebuilds, with fresh view state) the pill view for the panel's size.
    virtual void installContent(const Content& content) = 0;
    // The take is leaving the pill: from now on the content must not read the model (it may
    // be gone while the panel still fades out).
    virtual void releaseModel() = 0;
    virtual ScreenRect frame() const = 0;
    virtual void setFrame(const ScreenRect& frame) = 0;
    // In the content's own bottom-up coordinates; everything outside lets clicks through.
    virtual void setInteractiveRect(const ScreenRect& rect) = 0;
    virtual void setIgnoresMouse(bool ignores) = 0;
    // On top, without activating the application or taking the focus.
    virtual void orderFront() = 0;
    virtual void close() = 0;
  };
  using PanelFactory = std::function<std::shared_ptr<Panel>(const ScreenRect& frame)>;

  struct Environment {
    Screens& screens;
    Executor& main;
    Clock& clock;
    NotificationCenter& notifications;
    PanelFactory makePanel;
  };

  explicit NotchPillController(Environment environment);
  // Closes a shown panel at once and clears the visibility flag if it was ours; a fading panel
  // still closes when its fade ends.
  ~NotchPillController();
  NotchPillController(const NotchPillController&) = delete;
  NotchPillController& operator=(const NotchPillController&) = delete;

  // True exactly while a pill panel is shown; each change posts visibilityChangedNotification.
  static bool isVisible();
  static std::optional<ScreenRect> screenNotchRect(const Screen& screen);
  static std::optional<uint32_t> screenDisplayID(const Screen& screen);
  static ScreenRect panelFrame(const ScreenRect& notch);

  // The show after the owner set onNotchLost and the three card callbacks: any earlier pill
  // goes at once; false (and no pill) when the screen has no notch.
  bool show(const Screen& screen, FloatingPanelViewModel& model);
  void hide(bool animated);

  // The part of a content of the given size that takes clicks and counts for hover, for the
  // take's state now (bottom-up, in the content's coordinates).
  ScreenRect interactiveRect(double width, double height) const;
  // The same for any notch, model (none: no take) and expansion.
  static ScreenRect interactiveRect(const ScreenRect& notch, double width, double height,
                                    const FloatingPanelViewModel* model, bool expanded);
  void updateInteractiveRect();
  void scheduleInteractiveRectUpdate();
  void modelDidChange();
  bool isShowingCardOrDone() const;
  void setExpanded(bool expanded);
  void hoverTick();
  void screenParametersChanged();

  const std::shared_ptr<Panel>& panel() const { return panel_; }
  bool hasClosingPanel() const { return closingPanel_ != nullptr; }
  const std::shared_ptr<NotchPillPresence>& presence() const { return presence_; }
  const std::optional<uint32_t>& displayID() const { return displayID_; }
  const ScreenRect& notchRect() const { return notchRect_; }
  const ScreenRect& lastInteractiveRect() const { return interactiveRect_; }

  std::function<void()> onNotchLost;
  std::function<void()> onCancel = [] {}, onUndo = [] {}, onKeepRaw = [] {}, onUseThis = [] {};
  std::function<void(PocketType)> onChooseStyle = [](PocketType) {};

private:
  void installContent();
  void observeScreenChanges();
  void stopObservingScreenChanges();
  void startHoverTimer();
  void stopHoverTimer();
  void armHoverTick(const Cancellable& timer);
  void stopObservingModel();
  void markPresented(const std::shared_ptr<Panel>& panel,
                     const std::shared_ptr<NotchPillPresence>& presence);
  static void setVisible(bool visible, NotificationCenter& notifications);
  template <class F> std::function<void()> weakly(F f);

  Environment env_;
  std::shared_ptr<Panel> panel_;
  std::optional<uint32_t> displayID_;
  ScreenRect notchRect_;
  std::optional<Signal<>::Connection> screenObserver_;
  std::optional<Cancellable> closeTask_;
  std::shared_ptr<Panel> closingPanel_;
  std::shared_ptr<NotchPillPresence> presence_ = std::make_shared<NotchPillPresence>();
  FloatingPanelViewModel* model_ = nullptr;
  std::optional<Signal<const std::optional<DestinationBadge::Model>&>::Connection>
      destinationObserver_;
  std::optional<Signal<>::Connection> phaseObserver_;
  std::optional<DestinationBadge::Model> lastDestination_;
  bool changePending_ = false;
  std::optional<Cancellable> hoverTimer_;
  std::optional<TimePoint> lastPointerInside_; // none: never seen inside
  ScreenRect interactiveRect_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv
