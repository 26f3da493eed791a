/*
 * Declares a pane that owns its model and mirrors it through one change subscription. The
 * constructor creates the widgets and subscribes, private refresh() copies model state into them,
 * and the destructor unsubscribes. The accessors return pointers to widgets the pane keeps using,
 * so callers must not delete them.
 */
#pragma once

#include "app/agents/GeneralAgentHandoffModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class AgentConnectionView;
class AgentNotesConnection;

// The "Other follow-ups" pane: the agent connection page, the task, the meeting context and
// the open button, over GeneralAgentHandoffModel. 610 x 690 points.
class GeneralAgentHandoffView : public QWidget {
  Q_OBJECT
public:
  GeneralAgentHandoffView(std::unique_ptr<GeneralAgentHandoffModel> model,
                          AgentNotesConnection& notesConnection, QWidget* parent = nullptr);
  ~GeneralAgentHandoffView() override;

  // The reference is valid as long as the view lives.
  GeneralAgentHandoffModel& model() { return *model_; }
  AgentConnectionView* connectionPage() const { return connection_; }
  QPlainTextEdit* taskEditor() const { return task_; }
  QPushButton* firstButton() const { return first_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* showFolderButton() const { return showFolder_; }
  QWidget* openedSection() const { return opened_; }
  QLabel* errorLabel() const { return error_; }

private:
  void refresh();

  std::unique_ptr<GeneralAgentHandoffModel> model_;
  // Set at the end of the constructor and needed by the destructor to unsubscribe.
  Signal<>::Connection observer_ = 0;
  AgentConnectionView* connection_ = nullptr;
  QPlainTextEdit* task_ = nullptr;
  // Shown once the model has a handoff directory.
  QWidget* opened_ = nullptr;
  QPushButton* showFolder_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* open_ = nullptr;
};

} // namespace orv
