#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/meetings/followups/views/FollowUpDraftEditor.h"
#include "base/Binding.h"

#include <QScrollArea>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace orv {

// The full-pane screen of one follow-up action: what it is about, the editor of its draft, the
// runner's outcome and the one button that carries it out. It keeps no state of its own: the
// draft is its owner's (the tab's) and the outcome the runner's, so leaving and coming back
// shows the same.
class MeetingActionScreen : public QScrollArea {
public:
  using Draft = MeetingActionRunner::Draft;

  MeetingActionScreen(MeetingAction action, Binding<Draft> draft, MeetingActionRunner& runner,
                      std::function<void()> onOpenSettings = {}, std::function<void()> onClose = {},
                      FollowUpDraftEditor::Resolver resolve = {}, QWidget* parent = nullptr);
  ~MeetingActionScreen() override;

  // The runner's outcome for this action, whether it is running, whether it is done.
  std::optional<MeetingActionRunner::Outcome> outcome() const;
  bool isRunning() const;
  bool isDone() const;

  QAbstractButton* primaryButton() const { return primary_; }
  QString headline() const;
  // Called when Escape is pressed on the screen (the host brings the note back).
  std::function<void()> onEscape;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void refresh();
  QWidget* header();
  QWidget* outcomeRow();

  MeetingAction action_;
  Binding<Draft> draft_;
  MeetingActionRunner& runner_;
  std::function<void()> onOpenSettings_;
  std::function<void()> onClose_;
  QLabel* headline_ = nullptr;
  QWidget* outcomeRow_ = nullptr;
  class MeetingSymbolView* outcomeSymbol_ = nullptr;
  QLabel* outcomeMessage_ = nullptr;
  QAbstractButton* openSettings_ = nullptr;
  QAbstractButton* primary_ = nullptr;
  Signal<>::Connection runnerConnection_;
};

} // namespace orv
