/*
 * Shows one composed prompt and copies it on request. The constructor builds the labels once, and
 * fill() writes prompt_ into them, both at the start and when setPrompt() brings a different
 * prompt. copy() reads the evidence from the model at the time of the press, puts the composed
 * text on the pasteboard and posts a delayed task that turns the button back. That task reaches
 * the row through a weak pointer to self_, so it may run after the row is gone.
 */
#include "app/meetings/panel/views/MeetingClaudePromptRow.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingReview.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"
#include "platform/paste/Pasteboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

using Style = MeetingPanelStyle;

MeetingClaudePromptRow::MeetingClaudePromptRow(const MeetingClaudePrompt& prompt,
                                               std::shared_ptr<MeetingLiveModel> model,
                                               Pasteboard& pasteboard, Clock& clock, Executor& main,
                                               QWidget* parent)
    : MeetingPanelCard(clock, false, parent), model_(std::move(model)), pasteboard_(pasteboard),
      main_(main), self_(std::make_shared<MeetingClaudePromptRow*>(this)) {
  auto* column = new QVBoxLayout(this);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(new MeetingSymbolView("terminal", 12, Style::textSecondary(), 14));
  project_ = Style::label("", 13, Style::textPrimary(), QFont::DemiBold);
  // An ignored width hint keeps a long project name from widening the row; the label takes the
  // space the chip and button leave.
  project_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  header->addWidget(project_, 1);
  count_ =
      Style::chip("", 11, Style::textSecondary(), Style::textPrimary(0.06), true, QFont::Medium);
  header->addWidget(count_);
  copyButton_ = new QPushButton;
  copyButton_->setFlat(true);
  copyButton_->setCursor(Qt::PointingHandCursor);
  copyButton_->setFont(Style::font(11, QFont::Medium));
  copyButton_->setStyleSheet(QString("QPushButton { border: none; background: transparent;"
                                     " color: %1; padding: 0px; }")
                                 .arg(Style::textSecondary().name(QColor::HexArgb)));
  copyButton_->setToolTip("Copy the prompt");
  connect(copyButton_, &QPushButton::clicked, this, [this] { copy(); });
  header->addWidget(copyButton_);
  column->addLayout(header);

  task_ = Style::label("", 12, Style::textPrimary());
  task_->setFont(Style::font(12, QFont::Normal, true));
  task_->setWordWrap(true);
  task_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  task_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(task_);
  pickRepo_ = Style::label("Pick a repo above to send this one.", 11, Style::textSecondary());
  column->addWidget(pickRepo_);

  // Assigned directly because setPrompt() returns early on an equal prompt, which would leave the
  // labels unfilled if the given prompt equals a default one.
  prompt_ = prompt;
  fill();
  showCopied(false);
}

// Expires the weak pointers held by pending copy timers before the labels they would touch are
// destroyed.
MeetingClaudePromptRow::~MeetingClaudePromptRow() {
  self_.reset();
}

void MeetingClaudePromptRow::setPrompt(const MeetingClaudePrompt& prompt) {
  if (prompt == prompt_)
    return;
  prompt_ = prompt;
  fill();
}

void MeetingClaudePromptRow::fill() {
  project_->setText(QString::fromStdString(prompt_.projectName));
  // A single task shows no count; the chip appears from "2 tasks" on.
  const auto n = prompt_.cardIDs.size();
  count_->setVisible(n >= 2);
  count_->setText(QString::number(n) + " tasks");
  task_->setText(QString::fromStdString(prompt_.task));
  pickRepo_->setVisible(!prompt_.repoPath);
}

// Needs a non-null model_, which is read for the segments.
void MeetingClaudePromptRow::copy() {
  // The evidence as it stands now: lines still being recognised are left out.
  const auto evidence = MeetingReview::promptEvidenceTexts(prompt_, model_->segments.get());
  pasteboard_.setString(prompt_.composedTask(evidence));
  showCopied(true);
  // Every press starts its own timer; the first to finish turns the label back.
  std::weak_ptr<MeetingClaudePromptRow*> weak = self_;
  // Presses at 0 s and 1 s post tasks for 1.5 s and 2.5 s; the label turns back at 1.5 s and the
  // later task changes nothing.
  main_.postAfter(seconds(copiedSeconds), [weak] {
    if (auto self = weak.lock())
      (*self)->showCopied(false);
  });
}

void MeetingClaudePromptRow::showCopied(bool copied) {
  copied_ = copied;
  copyButton_->setText(copied ? "✓ Copied" : "Copy");
  copyButton_->setAccessibleName(copied ? "Copied" : "Copy");
}

QString MeetingClaudePromptRow::countText() const {
  // isHidden() reports the row's own choice, whereas isVisible() would also be false while a
  // parent isn't shown yet.
  return count_->isHidden() ? QString() : count_->text();
}
QString MeetingClaudePromptRow::taskText() const {
  return task_->text();
}
bool MeetingClaudePromptRow::showsPickRepo() const {
  return !pickRepo_->isHidden();
}

} // namespace orv
