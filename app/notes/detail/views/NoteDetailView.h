#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "app/design/views/DesignAlert.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/notes/detail/NoteDetailModel.h"
#include "app/notes/detail/views/NoteScreenServices.h"
#include "base/OwnerToken.h"
#include "base/Signal.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
#include <QScrollArea>
class QShortcut;
class QStackedWidget;

namespace orv {

class AppState;
class FollowUpTabsModel;
class NoteLeaveSaves;
class MeetingActionScreen;
class MeetingActionToolbarRow;
class MeetingDocumentPage;
class NoteExportFolder;
class NoteSourceMark;
class NoteToolbarIconButton;
class NoteWordingPanel;

// The screen of one note: the header bar (back, version toggle, copy, share, delete, save
// indicator), then the editor page of an ordinary note, the meeting document of a meeting note
// or, while a follow-up tab is selected, that follow-up's screen; with the delete and error
// alerts and the agent-handoff and calendar sheets. It draws its `NoteDetailModel` and hands
// the user's input to it; while shown it publishes the project review action of the
// "Recording" menu.
class NoteDetailView : public QWidget {
public:
  struct Environment {
    // Shows the agent handoff sheet and returns it (it closes itself); AgentHandoffView's
    // sheet over the shared services when empty.
    std::function<QWidget*(const std::string& title, const std::string& transcript,
                           const std::string& noteText, QWidget* parent)>
        presentAgentHandoff;
    // Shows the calendar sheet of the events and returns it; CalendarEventSheet over
    // `calendarService` when empty (no sheet without either).
    std::function<QWidget*(const std::vector<ExtractedCalendarEvent>& events,
                           std::function<void()> onDismiss, QWidget* parent)>
        presentCalendarSheet;
    CalendarService* calendarService = nullptr;
    NoteExportFolder* exportFolder = nullptr; // the shared private folder when none
    MeetingActionRunner::Environment runner;  // the follow-up runner's services
  };

  NoteDetailView(std::unique_ptr<NoteDetailModel> model, FollowUpTabsModel& followUpTabs,
                 Environment environment, QWidget* parent = nullptr);

  // The screen of `note` over the application's `services`: saves and deletions land in
  // `state`, and leaving hands unsaved edits to `leaveSaves`.
  static std::unique_ptr<NoteDetailView> create(const Note& note, std::function<void()> onBack,
                                                const NoteScreenServices& services, AppState& state,
                                                FollowUpTabsModel& followUpTabs,
                                                NoteLeaveSaves& leaveSaves,
                                                QWidget* parent = nullptr);
  // The leave saves a window keeps for its note screens: a saved note replaces the one in
  // `state`; a failure shows the manual save's alert over `window` once.
  static std::unique_ptr<NoteLeaveSaves> makeLeaveSaves(const NoteScreenServices& services,
                                                        AppState& state, QWidget* window);
  ~NoteDetailView() override;

  NoteDetailModel& model() { return *model_; }
  MeetingActionRunner& actionRunner() { return runner_; }

  // The header's actions.
  void copyNoteText();
  void shareNoteAsPDF();

  // Parts, for tests and screenshots.
  QPushButton* backButton() const { return back_; }
  QWidget* versionToggle() const { return toggle_; }
  QPushButton* enhancedSegment() const { return enhanced_; }
  QPushButton* originalSegment() const { return original_; }
  NoteToolbarIconButton* copyButton() const { return copy_; }
  NoteToolbarIconButton* shareButton() const { return share_; }
  NoteToolbarIconButton* calendarButton() const { return calendar_; }
  NoteToolbarIconButton* deleteButton() const { return delete_; }
  QPushButton* saveButton() const { return saveButton_; }
  QLabel* savingLabel() const { return saving_; }
  QWidget* savedLabel() const { return saved_; }
  QLineEdit* titleField() const { return title_; }
  QPlainTextEdit* bodyEditor() const { return body_; }
  QLabel* originalText() const { return originalText_; }
  QLabel* metadataRow() const { return metadata_; }
  NoteSourceMark* sourceMark() const { return sourceMark_; }
  NoteSourceMark* meetingSourceMark() const { return meetingSourceMark_; }
  NoteWordingPanel* wordingPanel() const;
  NoteToolbarIconButton* wordingToggle() const { return wordingToggle_; }
  MeetingActionToolbarRow* followUpsRow() const { return actionsRow_; }
  MeetingActionScreen* followUpScreen() const { return followUpScreen_; }
  QWidget* currentPage() const;
  QWidget* editorPage() const { return editorPage_; }
  // The meeting note's page: title, metadata and follow-ups rows, people chips, transcript tabs.
  MeetingDocumentPage* meetingPage() const { return meetingPage_; }
  QLabel* meetingMetadataRow() const { return meetingMetadata_; }
  DesignAlert* deleteAlert() const { return deleteAlert_; }
  DesignAlert* errorAlert() const { return errorAlert_; }
  QWidget* agentHandoffSheet() const { return handoffSheet_; }
  QWidget* calendarSheet() const { return calendarSheet_; }
  QShortcut* escapeShortcut() const { return escape_; }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QWidget* makeTopBar();
  QWidget* makeEditorPage();
  QWidget* makeMeetingPage();
  void refresh();
  void refreshHeader();
  void refreshPages();
  // A metadata row (source icon and facts) whose parts it hands back.
  QWidget* metadataRowOf(QWidget* parent, QLabel*& text, NoteSourceMark*& mark);
  void refreshAlerts();
  void refreshSheets();
  void showFollowUpScreen(std::size_t index);
  void publishProjectReview(bool publish);

  std::unique_ptr<NoteDetailModel> model_;
  FollowUpTabsModel& tabs_;
  Environment env_;
  MeetingActionRunner runner_;
  Signal<>::Connection modelConnection_ = 0, selectedConnection_ = 0, tabsConnection_ = 0;
  bool refreshing_ = false;
  bool appeared_ = false;

  QPushButton* back_ = nullptr;
  QWidget* toggle_ = nullptr;
  QWidget* toggleGap_ = nullptr;
  QPushButton* enhanced_ = nullptr;
  QPushButton* original_ = nullptr;
  NoteToolbarIconButton* copy_ = nullptr;
  NoteToolbarIconButton* share_ = nullptr;
  NoteToolbarIconButton* calendar_ = nullptr;
  QPointer<QWidget> shareAnchor_;
  NoteToolbarIconButton* delete_ = nullptr;
  QLabel* saving_ = nullptr;
  QWidget* saved_ = nullptr;
  QPushButton* saveButton_ = nullptr;

  QStackedWidget* pages_ = nullptr;
  QScrollArea* editorPage_ = nullptr;
  MeetingDocumentPage* meetingPage_ = nullptr;
  QWidget* followUpHolder_ = nullptr;
  NoteWordingPanel* editorWording_ = nullptr;
  NoteWordingPanel* meetingWording_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLabel* metadata_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
  QLabel* originalText_ = nullptr;
  NoteToolbarIconButton* wordingToggle_ = nullptr;
  MeetingActionToolbarRow* actionsRow_ = nullptr;
  QLabel* meetingMetadata_ = nullptr;
  NoteSourceMark* sourceMark_ = nullptr;
  NoteSourceMark* meetingSourceMark_ = nullptr;
  MeetingActionScreen* followUpScreen_ = nullptr;
  std::optional<std::size_t> shownFollowUp_;
  QShortcut* escape_ = nullptr;

  QPointer<DesignAlert> deleteAlert_;
  QPointer<DesignAlert> errorAlert_;
  QPointer<QWidget> handoffSheet_;
  QPointer<QWidget> calendarSheet_;
  OwnerToken<NoteDetailView> life_{this}; // ended in the destructor, before the sheets go
};

} // namespace orv
