/*
 * Declares a widget that owns its model and keeps plain pointers to the controls of three
 * sections: context, progress and drafts. The public accessors hand those pointers out, so a
 * caller can click and read the real controls instead of copies of their state. Next to them the
 * view remembers the drafts, selection and opened mark that the drafts section was last built for.
 */
#pragma once

#include "app/agents/ProjectPromptReviewModel.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orv {

// The "Project prompts" pane: the preparation phase (context, progress, "Prepare project
// prompts") and the review phase (summary, picker, prompt editor, "Copy prompt", "Start
// Claude"), over ProjectPromptReviewModel.
class ProjectPromptReviewView : public QWidget {
  Q_OBJECT
public:
  // Takes ownership of the model, which must not be null, because model() dereferences it without
  // a check.
  ProjectPromptReviewView(std::unique_ptr<ProjectPromptReviewModel> model,
                          QWidget* parent = nullptr);
  ~ProjectPromptReviewView() override;

  ProjectPromptReviewModel& model() { return *model_; }
  QPushButton* doneButton() const { return done_; }
  QPushButton* prepareButton() const { return prepare_; }
  QPushButton* cancelPreparationButton() const { return cancelPreparation_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* prepareAgainButton() const { return prepareAgain_; }
  QPushButton* showFolderButton() const { return showFolder_; }
  QPlainTextEdit* contextField() const { return context_; }
  QPlainTextEdit* promptEditor() const { return editor_; }
  QComboBox* picker() const { return picker_; }
  QLabel* errorLabel() const { return error_; }
  QWidget* contextSection() const { return contextSection_; }
  QWidget* progressSection() const { return progressSection_; }
  QWidget* draftsSection() const { return draftsSection_; }
  QMessageBox* confirmation() const { return confirmation_; }

private:
  QWidget* buildContextSection();
  QWidget* buildProgressSection();
  void rebuildDrafts();
  void refresh();
  void showConfirmation();

  // Destroyed before the QWidget base, which then deletes the child widgets still parented to the
  // view. Those children outlive the model and must not reach for it while they go.
  std::unique_ptr<ProjectPromptReviewModel> model_;
  Signal<>::Connection observer_ = 0;
  // What the drafts section was built for: the set, the selection and its opened mark.
  std::optional<AgentProjectDrafts> shownDrafts_;
  std::string shownID_;
  bool shownOpened_ = false;
  // The widget pointers from here on start as null and their getters return them unchecked, so a
  // caller must be ready for null from a control that has not been built yet.
  QWidget* contextSection_ = nullptr;
  QPlainTextEdit* context_ = nullptr;
  QWidget* progressSection_ = nullptr;
  QPushButton* cancelPreparation_ = nullptr;
  QWidget* draftsSection_ = nullptr;
  QVBoxLayout* draftsLayout_ = nullptr;
  QComboBox* picker_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QPushButton* showFolder_ = nullptr;
  QPushButton* prepareAgain_ = nullptr;
  QLabel* error_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* prepare_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* start_ = nullptr;
  QMessageBox* confirmation_ = nullptr;
};

} // namespace orv
