/*
 * Shows a two-stage pane: first the project context and a button to prepare drafts, then a review
 * of the drafts with an editable prompt per project. Whether the model holds drafts decides the
 * stage. Input is passed to the model, whose `changed` signal calls refresh(). That updates the
 * fixed widgets and calls rebuildDrafts() when the drafts, the selection or the opened flag differ
 * from the copies kept in the shown... members. The review widgets are therefore short-lived, and
 * their pointers can be null.
 */
#include "app/agents/views/ProjectPromptReviewView.h"

#include "app/agents/views/AgentHandoffStyle.h"
#include "app/design/AppTheme.h"
#include "app/design/views/QtTokens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

using Style = AgentHandoffStyle;

// Lines of the context field: it grows from three to five.
int contextFieldHeight(const QPlainTextEdit* field) {
  const int line = field->fontMetrics().lineSpacing();
  // For a QPlainTextEdit the document height is a count of lines, wrapped ones included, not
  // pixels. With a line spacing of 17, one line still gives 3 * 17 + 18 = 69, and nine lines stop
  // at 5 * 17 + 18 = 103.
  const int lines = std::clamp(int(field->document()->size().height()), 3, 5);
  return lines * line + 18;
}

// Empties the layout completely. takeAt() gives up ownership of the item, so each one has to be
// deleted here, and the widgets it managed must be disposed of separately.
void clearDraftsLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Hidden at once; deleted later, since its own signal may be running.
      widget->hide();
      widget->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      // Rows such as the project picker's are nested layouts; their widgets belong to the section,
      // so deleting the row alone would leave them on screen.
      clearDraftsLayout(inner);
    }
    // For a nested row the item is the layout itself, so this frees the row as well; a stretch has
    // neither widget nor layout and just ends here.
    delete item;
  }
}

} // namespace

ProjectPromptReviewView::ProjectPromptReviewView(std::unique_ptr<ProjectPromptReviewModel> model,
                                                 QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  auto [content, column, bar] = Style::paneFrame(this);
  column->addWidget(Style::text("Meeting \u2192 project prompts", AppTheme::bold20,
                                AppTheme::primaryText(), content));
  column->addWidget(Style::text("Claude reads the meeting and relevant project documents, then "
                                "prepares a prompt for each project. Review a prompt before "
                                "starting work.",
                                AppTheme::regular14, AppTheme::secondaryText(), content));
  contextSection_ = buildContextSection();
  column->addWidget(contextSection_);
  progressSection_ = buildProgressSection();
  column->addWidget(progressSection_);
  draftsSection_ = new QWidget(content);
  // The section and its layout last as long as the view; rebuildDrafts() replaces just their
  // contents.
  draftsLayout_ = new QVBoxLayout(draftsSection_);
  draftsLayout_->setContentsMargins(0, 0, 0, 0);
  draftsLayout_->setSpacing(12);
  column->addWidget(draftsSection_);
  error_ = Style::text("", AppTheme::regular11, AppTheme::errorText(), content, true);
  column->addWidget(error_);
  column->addStretch(1);
  done_ = Style::button("Done", false, this);
  prepare_ = Style::button("Prepare project prompts", true, this);
  copy_ = Style::button("Copy prompt", false, this);
  start_ = Style::button("Start Claude", true, this);
  bar->addWidget(done_);
  bar->addStretch(1);
  // All the buttons share one bar, and refresh() shows either this one or the copy and start pair,
  // depending on the stage.
  bar->addWidget(prepare_);
  bar->addWidget(copy_);
  bar->addWidget(start_);

  connect(done_, &QPushButton::clicked, this, [this] { model_->done(); });
  connect(prepare_, &QPushButton::clicked, this, [this] { model_->startPreparation(); });
  connect(copy_, &QPushButton::clicked, this, [this] { model_->copyPrompt(); });
  connect(start_, &QPushButton::clicked, this, [this] { model_->startSelectedDraft(); });
  // Subscribed last, since refresh() uses the sections and buttons created above without checking
  // them.
  observer_ = model_->changed.connect([this] { refresh(); });
  refresh();
}

ProjectPromptReviewView::~ProjectPromptReviewView() {
  // The callback captures `this`, so it must not outlast the view.
  model_->changed.disconnect(observer_);
}

QWidget* ProjectPromptReviewView::buildContextSection() {
  auto* section = new QWidget(this);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(Style::text("Project context (optional)", AppTheme::semibold14,
                                AppTheme::primaryText(), section));
  context_ = new QPlainTextEdit(section);
  context_->setAccessibleName("Project context sources");
  context_->setPlaceholderText(
      "Project register, Drive folders, document links or local project paths");
  // Font and text are set before the height is computed, because contextFieldHeight() measures
  // both.
  context_->setFont(toQFont(AppTheme::regular14));
  context_->setPlainText(QString::fromStdString(model_->contextSources()));
  context_->setFixedHeight(contextFieldHeight(context_));
  // Connected after the initial text is in place, so loading it does not count as a user change.
  // Every later change resizes the field as well as updating the model.
  connect(context_, &QPlainTextEdit::textChanged, this, [this] {
    context_->setFixedHeight(contextFieldHeight(context_));
    model_->setContextSources(context_->toPlainText().toStdString());
  });
  column->addWidget(context_);
  column->addWidget(Style::text("Add your project register or canonical project notes to help "
                                "distinguish similar project names. Claude will flag missing "
                                "context instead of guessing.",
                                AppTheme::regular11, AppTheme::secondaryText(), section));
  auto* links = new QHBoxLayout();
  auto* manage = new QPushButton("Manage Claude connections", section);
  manage->setFlat(true);
  manage->setCursor(Qt::PointingHandCursor);
  manage->setFont(toQFont(AppTheme::regular11));
  manage->setStyleSheet("QPushButton { border: none; padding: 0; color: " +
                        Style::css(AppTheme::greenAccent()) + "; text-decoration: underline; }");
  connect(manage, &QPushButton::clicked, this, [this] { model_->manageConnections(); });
  links->addWidget(manage);
  links->addStretch(1);
  QLabel* sources = Style::text("Drive \u00b7 Gmail \u00b7 Calendar", AppTheme::regular11,
                                AppTheme::secondaryText(), section);
  sources->setWordWrap(false);
  links->addWidget(sources);
  column->addLayout(links);
  QLabel* meeting = Style::text(model_->meetingText(), AppTheme::regular14, AppTheme::primaryText(),
                                section, true);
  // The label is created first because the disclosure needs it, but added second so that it sits
  // below its header.
  column->addWidget(Style::disclosure("Meeting: " + model_->title(), meeting, section));
  column->addWidget(meeting);
  column->addWidget(Style::text("Preparation shares this meeting and the context you specify "
                                "with Claude. It uses read-only project research; it does not "
                                "execute the meeting's tasks.",
                                AppTheme::regular11, AppTheme::secondaryText(), section));
  return section;
}

QWidget* ProjectPromptReviewView::buildProgressSection() {
  auto* section = new QWidget(this);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  auto* spinner = new QProgressBar(section);
  spinner->setRange(0, 0); // indeterminate
  spinner->setFixedSize(60, 8);
  spinner->setTextVisible(false);
  row->addWidget(spinner);
  row->addWidget(Style::text("Reading project context and preparing drafts\u2026",
                             AppTheme::regular14, AppTheme::primaryText(), section));
  row->addStretch(1);
  column->addLayout(row);
  cancelPreparation_ = Style::button("Cancel preparation", false, section);
  connect(cancelPreparation_, &QPushButton::clicked, this, [this] { model_->cancelPreparation(); });
  auto* buttonRow = new QHBoxLayout();
  buttonRow->addWidget(cancelPreparation_);
  buttonRow->addStretch(1);
  column->addLayout(buttonRow);
  return section;
}

// Throws away the review widgets and builds new ones from the model's current state. refresh()
// calls it when the content on show is out of date.
void ProjectPromptReviewView::rebuildDrafts() {
  clearDraftsLayout(draftsLayout_);
  // The old widgets are already queued for deletion. Not every path below creates replacements, so
  // the pointers are cleared first and refresh() tests editor_ and prepareAgain_ before using
  // them.
  picker_ = nullptr;
  editor_ = nullptr;
  showFolder_ = nullptr;
  prepareAgain_ = nullptr;
  // These copies are what refresh() compares with the model. They are taken before the early
  // return, so that discarded drafts are recorded too and do not cause a rebuild on every later
  // change.
  shownDrafts_ = model_->drafts();
  shownID_ = model_->selectedID();
  shownOpened_ = model_->selectedOpened();
  if (!shownDrafts_)
    return;
  QWidget* section = draftsSection_;
  draftsLayout_->addWidget(
      Style::text(shownDrafts_->summary, AppTheme::regular14, AppTheme::primaryText(), section));
  for (const auto& warning : shownDrafts_->warnings)
    draftsLayout_->addWidget(
        Style::text(warning, AppTheme::regular11, AppTheme::secondaryText(), section));
  // An empty project list is a valid result: it gets a message in place of the picker, and the
  // user can still prepare again.
  if (shownDrafts_->projects.empty()) {
    draftsLayout_->addWidget(Style::text(ProjectPromptReviewModel::noProjectsText,
                                         AppTheme::regular14, AppTheme::primaryText(), section));
  } else {
    auto* row = new QHBoxLayout();
    row->addWidget(Style::text("Project", AppTheme::regular14, AppTheme::primaryText(), section));
    picker_ = new QComboBox(section);
    picker_->setAccessibleName("Project");
    for (const auto& draft : shownDrafts_->projects)
      picker_->addItem(QString::fromStdString(draft.title), QString::fromStdString(draft.id));
    // The id is stored as item data, so projects with equal titles stay distinct. findData()
    // returns -1 for an id not in the list, which leaves the picker without a selection.
    picker_->setCurrentIndex(picker_->findData(QString::fromStdString(shownID_)));
    // Connected after filling, because adding the first item already changes the index. With three
    // projects and the third selected, the index goes from -1 to 0 and then to 2; an earlier
    // connection would have selected the first project in the model.
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
      // Index -1 means no current item and has no id to pass on. The id is read before select()
      // runs, since a resulting refresh can rebuild this section and clear picker_.
      if (index >= 0)
        model_->select(picker_->itemData(index).toString().toStdString());
    });
    row->addWidget(picker_, 1);
    draftsLayout_->addLayout(row);
  }
  // Without a selected draft there is no editor, so editor_ stays null.
  if (const AgentProjectDraft* draft = model_->selectedDraft()) {
    if (!draft->contextSources.empty()) {
      auto* sources = new QWidget(section);
      auto* lines = new QVBoxLayout(sources);
      lines->setContentsMargins(16, 0, 0, 0);
      for (const auto& source : draft->contextSources)
        lines->addWidget(
            Style::text(source, AppTheme::regular11, AppTheme::primaryText(), sources, true));
      auto* toggle = Style::disclosure("Context sources (" +
                                           std::to_string(draft->contextSources.size()) + ")",
                                       sources, section);
      toggle->setFont(toQFont(AppTheme::regular11));
      draftsLayout_->addWidget(toggle);
      draftsLayout_->addWidget(sources);
    }
    for (const auto& missing : draft->missingContext)
      draftsLayout_->addWidget(Style::text("Needs clarification: " + missing, AppTheme::regular11,
                                           AppTheme::secondaryText(), section));
    draftsLayout_->addWidget(
        Style::text("Prompt for Claude", AppTheme::semibold14, AppTheme::primaryText(), section));
    // A new editor for every draft: no scroll position or selection carries over.
    editor_ = Style::editor("Reviewed project prompt", section);
    editor_->setMinimumHeight(220);
    // The text is set before textChanged is connected, so building the editor is not reported to
    // the model as an edit.
    editor_->setPlainText(QString::fromStdString(model_->currentPrompt()));
    connect(editor_, &QPlainTextEdit::textChanged, this,
            [this] { model_->editPrompt(editor_->toPlainText().toStdString()); });
    draftsLayout_->addWidget(editor_);
    // This block exists just for a draft that has been opened, which is why a change of the opened
    // flag has to trigger a rebuild.
    if (shownOpened_) {
      draftsLayout_->addWidget(
          Style::checkedLabel("Claude opened for this project. Continue in Terminal.", section));
      showFolder_ = Style::button("Show handoff folder", false, section);
      connect(showFolder_, &QPushButton::clicked, this, [this] { model_->showHandoffFolder(); });
      auto* folderRow = new QHBoxLayout();
      folderRow->addWidget(showFolder_);
      folderRow->addStretch(1);
      draftsLayout_->addLayout(folderRow);
    }
  }
  // Placed outside the draft block, so this button is there even when no project was found.
  prepareAgain_ = Style::button("Prepare again", false, section);
  connect(prepareAgain_, &QPushButton::clicked, this, [this] { model_->requestReset(); });
  auto* againRow = new QHBoxLayout();
  againRow->addWidget(prepareAgain_);
  againRow->addStretch(1);
  draftsLayout_->addLayout(againRow);
  // Applies the new layout at once instead of waiting for the event loop.
  draftsLayout_->activate();
}

void ProjectPromptReviewView::refresh() {
  const bool review = model_->drafts().has_value();
  // A rebuild replaces the editor and loses its cursor and scroll position, so it is limited to
  // changes in these three values. Other changes, such as a new error message or button state, are
  // handled by the lines below on the existing widgets.
  if (model_->drafts() != shownDrafts_ || model_->selectedID() != shownID_ ||
      model_->selectedOpened() != shownOpened_)
    rebuildDrafts();
  contextSection_->setVisible(!review);
  // Depends on the model's preparing flag, not on the stage, so the progress row can appear
  // beneath the context section.
  progressSection_->setVisible(model_->preparing());
  draftsSection_->setVisible(review);
  error_->setVisible(model_->errorMessage().has_value());
  error_->setText(QString::fromStdString(model_->errorMessage().value_or("")));
  done_->setEnabled(model_->doneEnabled());
  prepare_->setVisible(!review);
  prepare_->setEnabled(model_->prepareEnabled());
  copy_->setVisible(review);
  copy_->setEnabled(model_->copyEnabled());
  start_->setVisible(review);
  start_->setEnabled(model_->startEnabled());
  start_->setText(QString::fromStdString(model_->startTitle()));
  // Null before any drafts exist and when no draft is selected.
  if (editor_)
    editor_->setEnabled(model_->editorEnabled());
  if (prepareAgain_)
    prepareAgain_->setEnabled(model_->resetEnabled());
  // The model can signal again while the question is still open; without the second test each
  // signal would put up another box.
  if (model_->confirmReset() && !confirmation_)
    showConfirmation();
}

// Asks before drafts are dropped and reports the answer to the model. The box is opened without
// blocking, so the answer arrives later through its finished signal.
void ProjectPromptReviewView::showConfirmation() {
  confirmation_ =
      new QMessageBox(QMessageBox::Warning, "Discard these project drafts and edits?",
                      "Discard these project drafts and edits?", QMessageBox::NoButton, this);
  confirmation_->setInformativeText("You can change the context and prepare a new set. Any "
                                    "tasks already opened in Terminal will keep running.");
  QPushButton* discard = confirmation_->addButton("Discard drafts", QMessageBox::DestructiveRole);
  QPushButton* keep = confirmation_->addButton("Keep reviewing", QMessageBox::RejectRole);
  // Keeping the drafts is the answer for both Enter and Escape, so discarding takes a deliberate
  // click or key press on the other button.
  confirmation_->setDefaultButton(keep);
  confirmation_->setEscapeButton(keep);
  // The handler needs its own pointer to the box, because confirmation_ is cleared before the box
  // is released.
  QMessageBox* box = confirmation_;
  connect(box, &QMessageBox::finished, this, [this, box, discard] {
    const bool discarding = box->clickedButton() == discard;
    // Cleared before the model is told, since that call can lead back into refresh(), which has to
    // see that no box is open.
    confirmation_ = nullptr;
    box->deleteLater();
    // Anything but the discard button counts as keeping, including closing the box.
    discarding ? model_->discardDrafts() : model_->keepReviewing();
  });
  box->open();
}

} // namespace orv
