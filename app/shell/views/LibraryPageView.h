#pragma once

#include "app/state/LibraryRules.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace orv {

class AppState;
class FollowUpTabsModel;
class IntegrationManager;
class LibraryDeletion;
class LibraryNoteRow;
class NoteAudioPlaybackController;
class NoteLeaveSaves;
class NoteStarsManager;
class NotesCacheManager;
class Pasteboard;

// The refresh control of the library header: "Refresh" on a rounded card, a moving bar while
// the notes load (the label keeps its place), disabled meanwhile.
class RefreshNotesButton : public QAbstractButton {
public:
  explicit RefreshNotesButton(QWidget* parent = nullptr);
  void setRefreshing(bool refreshing);
  bool isRefreshing() const { return refreshing_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool refreshing_ = false;
  int phase_ = 0;
  int timer_ = 0;
  void timerEvent(QTimerEvent*) override;
};

// The notes and meeting-notes page of the main window: the header (title, subtitle, count,
// refresh), the app filter strip while searching, the select-mode toolbar, the refresh error
// line and the list of note cards, or the open note's screen in place of all of them. It keeps
// no state: it draws the window's `LibraryState` and `AppState`, changes the library state
// through its controls and tells the window through `stateChanged`.
class LibraryPageView : public QWidget {
public:
  struct Environment {
    AppState& appState;
    LibraryState& state;
    // The page the window shows for the sidebar's selection.
    std::function<SidebarItem()> currentPage;
    // The page changed `state` or the sidebar; the window redraws (and calls refresh()).
    std::function<void()> stateChanged;
    // Starts the window's notes refresh.
    std::function<void()> refreshNotes;
    LibraryDeletion& deletion;
    NoteAudioPlaybackController& player;
    NotesCacheManager& cache;
    NoteStarsManager& stars;
    FollowUpTabsModel& followUpTabs;
    Pasteboard& pasteboard;
    const Clock& clock;
    Executor& timers; // the long press
    IntegrationManager* integrations = nullptr;
    NoteLeaveSaves* leaveSaves = nullptr;
    // The open note's screen; NoteDetailView::create over the shared services when empty.
    std::function<QWidget*(const Note& note, std::function<void()> onBack, QWidget* parent)>
        makeDetail;
    // "Try again" on a take note the backend refused, by its key.
    std::function<void(const std::string&)> retrySetAsideNote = {};
    // "Send to <server>" on the take notes an earlier version left.
    std::function<void()> sendEarlierNotes = {};
  };

  explicit LibraryPageView(Environment env, QWidget* parent = nullptr);
  ~LibraryPageView() override;

  // Draws the state again; reacts to a closed note and to a change of page.
  void refresh();

  // Library actions, also driven by tests.
  void toggleSelectAll();
  void exitSelectMode();
  void enterSelectMode(const Note& note);
  void copyNoteText(const Note& note);
  void openNote(const Note& note);
  void startRefresh();
  // The help text of the refresh control.
  std::string refreshHelpText() const;

  // Parts, for tests and screenshots.
  QWidget* headerBlock() const { return headerBlock_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* subtitleLabel() const { return subtitle_; }
  QLabel* countLabel() const { return count_; }
  RefreshNotesButton* refreshButton() const { return refreshButton_; }
  QWidget* filterBar() const { return filterBar_; }
  QWidget* selectToolbar() const { return selectToolbar_; }
  QAbstractButton* selectAllButton() const { return selectAll_; }
  QLabel* selectedCountLabel() const { return selectedCount_; }
  QAbstractButton* deleteSelectedButton() const { return deleteSelected_; }
  QAbstractButton* doneButton() const { return done_; }
  QWidget* errorLine() const { return errorLine_; }
  QLabel* errorText() const { return errorText_; }
  QLabel* waitingText() const { return waitingText_; }
  QWidget* setAsideList() const { return setAsideList_; }
  QWidget* earlierNotesLine() const { return earlierLine_; }
  QAbstractButton* retryButton() const { return retry_; }
  QScrollArea* listArea() const { return listArea_; }
  QWidget* emptyState() const { return empty_; }
  QLabel* emptyTitle() const { return emptyTitle_; }
  QLabel* emptyMessage() const { return emptyMessage_; }
  QWidget* detailView() const { return detail_; }
  std::optional<int64_t> detailNoteId() const { return detailNoteId_; }
  // The cards that exist now (those near the visible part of the list), by note id.
  const std::map<int64_t, LibraryNoteRow*>& rows() const { return rows_; }
  LibraryNoteRow* row(int64_t noteId) const;
  // Chips of the filter strip: "All apps" first.
  std::vector<QAbstractButton*> filterChips() const;

protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void changed();
  bool isSearching() const;
  QString dictationKeyName() const;
  void applyListPalette();
  void buildHeader(QVBoxLayout* outer);
  void updateHeader();
  void updateFilterBar();
  void updateToolbar();
  void updateSetAsideList();
  void updateEarlierNotes();
  void makeSetAsideRows();
  QWidget* setAsideRow(const SetAsideTakeNote& note);
  void updateList();
  void updateVisibleRows();
  void updateDetail();
  void updateEmptyState(bool hasQuery);
  void fitCount();
  void scheduleAgeTick();

  // Ages in minutes and more are read again every half minute; while a shown card counts its
  // age in seconds, every second.
  static constexpr double ageTickSeconds = 30;
  static constexpr double secondsTickSeconds = 1;
  Environment env_;
  Cancellable ageTick_;
  bool ageCountsSeconds_ = false; // a shown card's age is under a minute
  std::optional<int64_t> lastSelectedNoteId_;
  std::optional<SidebarItem> lastPage_;
  std::vector<size_t> visible_; // positions in AppState's notes
  std::vector<int> rowTops_;    // y of each card in the list, for the visible range

  QWidget* headerBlock_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* count_ = nullptr;
  RefreshNotesButton* refreshButton_ = nullptr;
  QScrollArea* filterBar_ = nullptr;
  QWidget* filterRow_ = nullptr;
  QWidget* selectToolbar_ = nullptr;
  QAbstractButton* selectAll_ = nullptr;
  QLabel* selectedCount_ = nullptr;
  QAbstractButton* deleteSelected_ = nullptr;
  QAbstractButton* done_ = nullptr;
  QWidget* errorLine_ = nullptr;
  QLabel* errorText_ = nullptr;
  QLabel* waitingText_ = nullptr;
  static constexpr int setAsideAreaHeight = 240; // about four rows; more scroll
  QScrollArea* setAsideArea_ = nullptr;
  QWidget* setAsideList_ = nullptr;
  QWidget* earlierLine_ = nullptr;
  QLabel* earlierText_ = nullptr;
  QAbstractButton* sendEarlier_ = nullptr;
  std::vector<SetAsideTakeNote> setAsideShown_;
  // One for each note listed, in its order; none where it is still to be made.
  std::vector<QWidget*> setAsideRows_;
  size_t setAsideMade_ = 0;      // every row before it is made
  bool setAsideTurnSet_ = false; // more rows are made on the next turn
  QAbstractButton* retry_ = nullptr;
  QScrollArea* listArea_ = nullptr;
  QWidget* listCanvas_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyMessage_ = nullptr;
  QPointer<QWidget> detail_;
  std::optional<int64_t> detailNoteId_;
  std::map<int64_t, LibraryNoteRow*> rows_;
  bool refreshingNow_ = false;
};

} // namespace orv
