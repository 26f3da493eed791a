#pragma once

#include "app/agents/AgentHandoffModel.h"
#include "app/agents/AgentHandoffServices.h"

#include <QDialog>

#include <string>

class QStackedWidget;

namespace orv {

class AgentNotesConnection;
class GeneralAgentHandoffView;
class PillSegmentedControl;
class ProjectPromptReviewView;

// The sheet in which the user hands a note to a coding agent: the "Project prompts" and
// "Other follow-ups" tabs, both alive while the sheet is open. While either tab runs an
// operation the tab switch is locked and the sheet refuses Escape and closing.
class AgentHandoffView : public QDialog {
  Q_OBJECT
public:
  AgentHandoffView(const std::string& title, const std::string& transcript,
                   const std::string& noteText, AgentHandoffServices services,
                   AgentNotesConnection& notesConnection, QWidget* parent = nullptr);
  ~AgentHandoffView() override;

  // The sheet over the application's shared settings, launcher client and desktop, shown
  // modal over `parent`; it deletes itself when closed.
  static AgentHandoffView* present(const std::string& title, const std::string& transcript,
                                   const std::string& noteText, QWidget* parent);
  static AgentHandoffServices sharedServices();

  AgentHandoffModel& model() { return model_; }
  PillSegmentedControl* tabSwitch() const { return tabs_; }
  ProjectPromptReviewView* projectTab() const { return project_; }
  GeneralAgentHandoffView* generalTab() const { return general_; }
  QStackedWidget* tabArea() const { return area_; }

  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void refresh();
  void dismiss();

  AgentHandoffModel model_;
  Signal<>::Connection observer_ = 0;
  PillSegmentedControl* tabs_ = nullptr;
  QStackedWidget* area_ = nullptr;
  ProjectPromptReviewView* project_ = nullptr;
  GeneralAgentHandoffView* general_ = nullptr;
};

} // namespace orv
