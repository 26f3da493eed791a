#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "base/Binding.h"

#include <QWidget>

#include <functional>

class QDateTimeEdit;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

// The editor of a follow-up action's draft, chosen by the action's app: e-mail (To, Subject,
// message), event (Title, Starts, Ends, notes), reminder (Reminder, the spoken time, notes) or
// message (the text that will be copied), with its notices and closing note. Every edit is
// written through the draft binding at once.
class FollowUpDraftEditor : public QWidget {
public:
  using Draft = MeetingActionRunner::Draft;
  using Resolver = std::function<RecipientResolver::Resolution(const MeetingAction&)>;

  FollowUpDraftEditor(MeetingAction action, Binding<Draft> draft, Resolver resolve,
                      QWidget* parent = nullptr);

  // Called after each write through the binding (the screen's headline follows the subject).
  std::function<void()> onEdited;

  // Shows the draft's current values again (after a change made elsewhere).
  void reload();

private:
  void buildEmail();
  void buildEvent();
  void buildReminder();
  void buildMessage();
  QWidget* card(const std::vector<std::pair<QString, QWidget*>>& rows);
  QLineEdit* textField(const QString& objectName, const QString& placeholder);
  QDateTimeEdit* datePicker(const QString& objectName);
  QLabel* notice(const QString& objectName);
  void addBodyEditor(const QString& caption, int minimumHeight);
  void addClosingNote();
  void write(const std::function<void(Draft&)>& change);
  void refreshNotices();

  MeetingAction action_;
  Binding<Draft> draft_;
  Resolver resolve_;
  QVBoxLayout* layout_;
  QLineEdit* subject_ = nullptr;
  QLineEdit* recipient_ = nullptr;
  QDateTimeEdit* starts_ = nullptr;
  QDateTimeEdit* ends_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
  QLabel* recipientNotice_ = nullptr;
  QLabel* placeholderNotice_ = nullptr;
  bool loading_ = false;
};

} // namespace orv
