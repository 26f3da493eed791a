/*
 * Shows a modal sheet with two handoff panes, one visible at a time. Each pane has its own model,
 * which reports its busy state to the sheet's model; that model decides which tab is shown and
 * whether switching or closing is allowed, and refresh applies its answers. Closing runs through
 * the panes: Escape asks the shown pane's model to close, and the dismissal callback it was given
 * then ends the dialog.
 */
#include "app/agents/views/AgentHandoffView.h"

#include "app/agents/AgentCLISettings.h"
#include "app/agents/AgentNotesConnection.h"
#include "app/agents/GeneralAgentHandoffModel.h"
#include "app/agents/ProjectPromptReviewModel.h"
#include "app/agents/TarnwickClient.h"
#include "app/agents/views/AgentConnectionView.h"
#include "app/agents/views/AgentHandoffStyle.h"
#include "app/agents/views/FileViewerReveal.h"
#include "app/agents/views/GeneralAgentHandoffView.h"
#include "app/agents/views/ProjectPromptReviewView.h"
#include "app/design/AppTheme.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "base/Clock.h"
#include "base/SettingsStore.h"
#include "platform/workspace/Workspace.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {

AgentHandoffServices AgentHandoffView::sharedServices() {
  // Created on the first call and kept until the program ends, so all sheets made by present share
  // one client.
  static const TarnwickClient client;
  return {client,
          AgentCLISettings::shared(),
          SettingsStore::standard(),
          Clock::system(),
          [](const std::string& text) { AgentConnectionView::systemPasteboard()(text); },
          &FileViewerReveal::reveal,
          [](const std::string& address) { Workspace::shared().openURL(address); }};
}

// open returns at once, without waiting for the user. The sheet deletes itself when closed, so the
// returned pointer must not be used after that.
AgentHandoffView* AgentHandoffView::present(const std::string& title, const std::string& transcript,
                                            const std::string& noteText, QWidget* parent) {
  auto* sheet = new AgentHandoffView(title, transcript, noteText, sharedServices(),
                                     AgentNotesConnection::shared(), parent);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->open();
  return sheet;
}

AgentHandoffView::AgentHandoffView(const std::string& title, const std::string& transcript,
                                   const std::string& noteText, AgentHandoffServices services,
                                   AgentNotesConnection& notesConnection, QWidget* parent)
    : QDialog(parent) {
  setModal(true);
  setWindowTitle("Hand off to a coding agent");
  setFixedSize(650, 760);
  setObjectName("agentHandoffSheet");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#agentHandoffSheet { background: " +
                AgentHandoffStyle::css(AppTheme::pageBackground()) + "; }");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 16, 0, 0);
  column->setSpacing(8);

  // Index 0 is the project tab here, in the stacked area and in refresh; the three must agree.
  tabs_ = new PillSegmentedControl(
      "Handoff type", {"Project prompts", "Other follow-ups"}, 0,
      [this](int index) { model_.selectTab(index == 0); }, this);
  tabs_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* switchRow = new QHBoxLayout();
  switchRow->setContentsMargins(24, 0, 24, 0);
  switchRow->addStretch(1);
  switchRow->addWidget(tabs_);
  switchRow->addStretch(1);
  column->addLayout(switchRow);

  area_ = new QStackedWidget(this);
  // Calls dismiss and not reject, since reject would only ask the pane to close again.
  auto dismissal = [this] { dismiss(); };
  project_ = new ProjectPromptReviewView(std::make_unique<ProjectPromptReviewModel>(
                                             title, transcript, noteText, services,
                                             [this](bool busy) { model_.setProjectBusy(busy); },
                                             dismissal),
                                         area_);
  general_ = new GeneralAgentHandoffView(std::make_unique<GeneralAgentHandoffModel>(
                                             title, transcript, noteText, services,
                                             [this](bool busy) { model_.setGeneralBusy(busy); },
                                             dismissal),
                                         notesConnection, area_);
  // The general pane has its own fixed size; it sits centred in the tab area.
  auto* generalHolder = new QWidget(area_);
  auto* centred = new QHBoxLayout(generalHolder);
  centred->setContentsMargins(0, 0, 0, 0);
  centred->addStretch(1);
  centred->addWidget(general_);
  centred->addStretch(1);
  // The order of these two calls sets the page indexes. Page 1 is the holder and not general_
  // itself.
  area_->addWidget(project_);
  area_->addWidget(generalHolder);
  column->addWidget(area_, 1);
  // Connected once both panes exist, because refresh uses them. The call that follows picks up any
  // busy report made while they were being built.
  observer_ = model_.changed.connect([this] { refresh(); });
  refresh();
}

// Disconnecting first keeps a busy report made during teardown from running refresh on panes being
// destroyed. The area is deleted by hand because Qt would delete it only in the base destructor,
// after model_ is gone.
AgentHandoffView::~AgentHandoffView() {
  model_.changed.disconnect(observer_);
  // The tabs' models report their busy flags back to the sheet's model until they go.
  delete area_;
}

void AgentHandoffView::refresh() {
  tabs_->setSelection(model_.projects() ? 0 : 1);
  tabs_->setEnabled(model_.tabSwitchEnabled());
  area_->setCurrentIndex(model_.projects() ? 0 : 1);
  // The hidden tab takes no input and is not offered to accessibility.
  project_->setEnabled(model_.projects());
  general_->setEnabled(!model_.projects());
}

// Names the base version explicitly: the override below would call the pane's closing action again
// and the dialog would stay open.
void AgentHandoffView::dismiss() {
  QDialog::reject();
}

// Does not close the sheet directly. The pane's model gets the request, and the sheet ends when
// that model calls the dismissal callback.
void AgentHandoffView::reject() {
  // Escape presses the shown tab's closing button. The project tab's "Done" stays pressable
  // during a preparation, which it cancels, and not while Claude is being started; the other
  // tab's button waits for its hand-off.
  if (model_.projects()) {
    if (project_->model().doneEnabled())
      project_->model().done();
    return;
  }
  if (model_.canDismiss())
    general_->model().close();
}

void AgentHandoffView::closeEvent(QCloseEvent* event) {
  // Refuses a window close while the sheet's model forbids it, whichever tab is shown. Otherwise
  // QDialog::closeEvent calls reject, so the close takes the same path as Escape, and the event is
  // ignored if the sheet is still visible afterwards.
  if (!model_.canDismiss())
    return event->ignore();
  QDialog::closeEvent(event);
}

} // namespace orv
