/*
 * Builds the pane for a free-form agent task and keeps it in step with its model. The constructor
 * creates every widget once; user input goes straight to the model, and the model's `changed`
 * signal brings refresh() back to update visibility, titles and enabled states. The task text
 * flows one way after construction, from the editor to the model.
 */
#include "app/agents/views/GeneralAgentHandoffView.h"

#include "app/agents/AgentCLISettings.h"
#include "app/agents/views/AgentConnectionView.h"
#include "app/agents/views/AgentHandoffStyle.h"
#include "app/design/AppTheme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

GeneralAgentHandoffView::GeneralAgentHandoffView(std::unique_ptr<GeneralAgentHandoffModel> model,
                                                 AgentNotesConnection& notesConnection,
                                                 QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  using Style = AgentHandoffStyle;
  setFixedSize(610, 690);
  setObjectName("generalAgentHandoffPane");
  // A plain QWidget subclass does not paint a style sheet background without this attribute. The
  // rule below selects by object name, so child widgets do not inherit the fill.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#generalAgentHandoffPane { background: " + Style::css(AppTheme::pageBackground()) +
                "; }");
  auto [content, column, bar] = Style::paneFrame(this);
  // The `model` parameter is empty once moved from, so everything from here on must go through
  // model_.
  connection_ = new AgentConnectionView(model_->settings(), notesConnection, content);
  column->addWidget(connection_);
  auto* divider = new QFrame(content);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet("color: " + Style::css(AppTheme::subtleFill()) + ";");
  column->addWidget(divider);
  column->addWidget(Style::text("What should the agent do?", AppTheme::semibold14,
                                AppTheme::primaryText(), content));
  task_ = Style::editor("Task for the AI agent", content);
  task_->setMinimumHeight(90);
  task_->setMaximumHeight(130);
  // Filled before textChanged is connected, so the initial text is not written back to the model
  // as if the user had typed it.
  task_->setPlainText(QString::fromStdString(model_->taskText()));
  connect(task_, &QPlainTextEdit::textChanged, this,
          [this] { model_->setTaskText(task_->toPlainText().toStdString()); });
  column->addWidget(task_);

  auto* contextBox = new QScrollArea(content);
  contextBox->setFixedHeight(150);
  // Lets the text follow the width of the viewport, so a long meeting scrolls vertically inside
  // the fixed 150-point box.
  contextBox->setWidgetResizable(true);
  contextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  contextBox->setStyleSheet("QScrollArea { border: none; border-radius: 6px; background: " +
                            Style::css(AppTheme::inputBackground()) + "; }");
  contextBox->setWidget(Style::text(model_->meetingText(), AppTheme::regular14,
                                    AppTheme::primaryText(), contextBox, true));
  // The disclosure is handed the box it controls, yet both must be added to the column, header
  // first, for the box to appear beneath it.
  column->addWidget(Style::disclosure("Meeting context: " + model_->title(), contextBox, content));
  column->addWidget(contextBox);
  column->addWidget(Style::text(
      "Your transcript and current note will be shared with the selected agent when you open "
      "it. Review results and approve tool actions in Terminal. Local handoffs and result.md are "
      "kept in the handoff folder.",
      AppTheme::regular11, AppTheme::secondaryText(), content));

  // The confirmation and its folder button share one container, so refresh() can show or hide them
  // with a single call.
  opened_ = new QWidget(content);
  auto* openedColumn = new QVBoxLayout(opened_);
  openedColumn->setContentsMargins(0, 0, 0, 0);
  openedColumn->addWidget(Style::checkedLabel("Handoff opened. Continue in Terminal.", opened_));
  showFolder_ = Style::button("Show handoff folder", false, opened_);
  connect(showFolder_, &QPushButton::clicked, this, [this] { model_->showHandoffFolder(); });
  auto* folderRow = new QHBoxLayout();
  folderRow->addWidget(showFolder_);
  folderRow->addStretch(1);
  openedColumn->addLayout(folderRow);
  column->addWidget(opened_);
  error_ = Style::text("", AppTheme::regular11, AppTheme::errorText(), content, true);
  column->addWidget(error_);
  column->addStretch(1);
  // This caption and the empty one below are placeholders: the refresh() at the end of the
  // constructor sets both from the model.
  first_ = Style::button("Cancel", false, this);
  open_ = Style::button("", true, this);
  bar->addWidget(first_);
  bar->addStretch(1);
  bar->addWidget(open_);
  connect(first_, &QPushButton::clicked, this, [this] { model_->close(); });
  connect(open_, &QPushButton::clicked, this, [this] { model_->openHandoff(); });
  // Connected after all the widgets exist, because refresh() dereferences them without null
  // checks.
  observer_ = model_->changed.connect([this] { refresh(); });
  refresh();
}

GeneralAgentHandoffView::~GeneralAgentHandoffView() {
  // The callback holds a raw `this`, so it is removed before the members and child widgets start
  // to go away.
  model_->changed.disconnect(observer_);
}

void GeneralAgentHandoffView::refresh() {
  // Disabling the page disables everything in it, so connection settings cannot be changed from
  // here while a handoff is being opened.
  connection_->setEnabled(!model_->isOpening());
  task_->setEnabled(model_->editorEnabled());
  opened_->setVisible(model_->handoffDirectory().has_value());
  error_->setVisible(model_->errorMessage().has_value());
  // With no error the label is also emptied, so an old message does not linger in the hidden
  // widget.
  error_->setText(QString::fromStdString(model_->errorMessage().value_or("")));
  first_->setText(QString::fromStdString(model_->firstButtonTitle()));
  first_->setEnabled(model_->firstButtonEnabled());
  open_->setText(QString::fromStdString(model_->openTitle()));
  open_->setEnabled(model_->openEnabled());
}

} // namespace orv
