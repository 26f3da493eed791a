#pragma once

#include "app/meetings/panel/views/MeetingPanelCard.h"
#include "base/Executor.h"
#include "common/MeetingClaudePrompt.h"

#include <memory>

class QLabel;
class QPushButton;

namespace orv {

class MeetingLiveModel;
class Pasteboard;

// One prompt the review composed for the coding agent: its project, the number of tasks when
// there are several, the task as the agent gets it, and Copy, which puts the whole prompt with
// the final evidence lines on the pasteboard and reads "Copied" for 1.5 s.
class MeetingClaudePromptRow : public MeetingPanelCard {
public:
  static constexpr double copiedSeconds = 1.5;

  MeetingClaudePromptRow(const MeetingClaudePrompt& prompt, std::shared_ptr<MeetingLiveModel> model,
                         Pasteboard& pasteboard, Clock& clock, Executor& main,
                         QWidget* parent = nullptr);
  ~MeetingClaudePromptRow() override;

  void setPrompt(const MeetingClaudePrompt& prompt);
  const MeetingClaudePrompt& prompt() const { return prompt_; }
  void copy();

  bool isCopied() const { return copied_; }
  QPushButton* copyButton() const { return copyButton_; }
  QString countText() const; // empty when hidden
  QString taskText() const;
  bool showsPickRepo() const;

private:
  void fill();
  void showCopied(bool copied);

  MeetingClaudePrompt prompt_;
  std::shared_ptr<MeetingLiveModel> model_;
  Pasteboard& pasteboard_;
  Executor& main_;
  bool copied_ = false;
  QLabel* project_;
  QLabel* count_;
  QPushButton* copyButton_;
  QLabel* task_;
  QLabel* pickRepo_;
  std::shared_ptr<MeetingClaudePromptRow*> self_;
};

} // namespace orv
