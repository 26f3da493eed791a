#pragma once

#include "app/backend/IntentsExtractResponse.h"
#include "app/dictation/destination/MeetingAction.h"
#include "base/Binding.h"
#include "base/Clock.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <optional>
#include <vector>

class QAbstractButton;

namespace orv {

class IntegrationManager;
class NoteIntentPreview;

// A note's intent icons, at most three apps ranked for now. Hovering an icon previews that
// app's drafts in a popover that closes 0.35 s after the pointer has left both the icon and
// the popover; a click pins it until it is closed or its icon is clicked again.
class NoteIntentIconRow : public QScrollArea {
public:
  static constexpr Duration dismissDelay = std::chrono::milliseconds(350);

  NoteIntentIconRow(IntentsExtractResponse intents, Binding<bool> isPreviewing,
                    IntegrationManager* manager, const Clock& clock, QWidget* parent = nullptr);
  ~NoteIntentIconRow() override;

  const std::vector<MeetingAction::App>& apps() const { return apps_; }
  QAbstractButton* iconButton(MeetingAction::App app) const;
  double iconOpacity(MeetingAction::App app) const;
  std::optional<MeetingAction::App> selectedApp() const { return selectedApp_; }
  bool isPinned() const { return pinned_; }
  bool hasPendingDismissal() const { return dismissAt_.has_value(); }
  // The open popover's preview, or none.
  NoteIntentPreview* preview() const;
  QWidget* popover() const { return popover_; }

  // The pointer and click events, also driven directly by tests.
  void hoverIcon(MeetingAction::App app);
  void leaveIcon();
  void clickIcon(MeetingAction::App app);
  void enterPopover();
  void leavePopover();
  void pin();
  void closePreview();
  // Runs a delayed close whose time has come on the clock.
  void tick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void select(std::optional<MeetingAction::App> app);
  void dismissAfterDelay();
  void cancelDismissal();
  void showPopover();
  void hidePopover();

  IntentsExtractResponse intents_;
  Binding<bool> isPreviewing_;
  IntegrationManager* manager_;
  const Clock& clock_;
  std::vector<MeetingAction::App> apps_;
  std::vector<QAbstractButton*> icons_;
  std::optional<MeetingAction::App> selectedApp_;
  bool pinned_ = false;
  std::optional<TimePoint> dismissAt_;
  QTimer dismissTimer_;
  QPointer<QWidget> popover_;
  NoteIntentPreview* preview_ = nullptr; // owned by the popover
  Signal<>::Connection previewingConnection_{};
};

} // namespace orv
