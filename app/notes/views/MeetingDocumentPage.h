#pragma once

#include "app/notes/MeetingSpeakerContext.h"
#include "app/notes/detail/MeetingDocumentModel.h"
#include "base/Binding.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class AppState;
class MeetingCleanRow;
class MeetingDocumentTabs;
class MeetingFullRow;
class MeetingPeopleChips;
class MeetingSpeakerName;
class SettingsSpinner;

// The note detail's page for a meeting note: one scrolling column (at most 720 wide, centred)
// with the editable title, the metadata row, the people chips, the follow-ups row, the wording
// check when open, then the transcript tabs, pinned at the top while the rows scroll under them,
// and the rows of the mode shown. Only rows near the visible part are built; the others hold
// their place by an estimated height until they are.
class MeetingDocumentPage : public QWidget {
public:
  struct Inputs {
    MeetingDocumentModel& model;
    AppState& appState; // the signed-in user's first name for the user's side
    Binding<std::string> editTitle;
    // The detail's reaction to a title edit (marks the note changed, schedules the save).
    std::function<void()> contentChanged;
  };

  explicit MeetingDocumentPage(Inputs inputs, QWidget* parent = nullptr);
  ~MeetingDocumentPage() override;

  // The detail's own rows, placed in the column; the page takes ownership.
  void setMetadataRow(QWidget* row);
  void setFollowUpsRow(QWidget* row);
  void setWordingPanel(QWidget* panel);

  const MeetingSpeakerContext& context() const { return context_; }
  QTextEdit* titleField() const { return title_; }
  MeetingPeopleChips* chips() const { return chips_; }
  MeetingDocumentTabs* tabs() const { return tabs_; }
  QWidget* progressIndicator() const;
  QScrollArea* scrollArea() const { return scroll_; }
  // The built rows of the mode shown, in order, and one by key (null while not built).
  std::vector<QWidget*> builtRows() const;
  MeetingCleanRow* cleanRow(int paragraphId) const;
  MeetingFullRow* fullRow(int paragraphId) const;
  // The label whose rename is in progress, if it is built.
  MeetingSpeakerName* editingLabel() const;
  int rowCount() const { return int(paragraphs_.size()); }

  // Re-reads the model and the user; runs on every change of either.
  void refresh();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void layoutPage();
  void fitTitle();
  QWidget* makeSlot(int above);
  void fillSlot(QWidget* slot, QWidget* child);
  void placeTabs();
  bool buildVisibleRows(int viewTop, int& shiftAbove);
  QWidget* makeRow(const std::string& key);
  int columnWidth() const;

  Inputs inputs_;
  MeetingSpeakerContext context_;
  QScrollArea* scroll_;
  QWidget* content_;
  QWidget* head_;
  QVBoxLayout* headColumn_;
  QTextEdit* title_;
  QWidget* chipsBox_;
  QWidget* metadataSlot_;
  MeetingPeopleChips* chips_;
  QWidget* followUpsSlot_;
  QWidget* wordingSlot_;
  MeetingDocumentTabs* tabs_;
  SettingsSpinner* spinner_;

  MeetingDocumentMode shownMode_ = MeetingDocumentMode::clean;
  std::vector<MeetingParagraph> paragraphs_;
  std::vector<int> heights_;
  std::vector<int> tops_;
  int measuredWidth_ = -1;
  int rowsTop_ = 0;
  int tabsTop_ = 0;
  std::map<std::string, QWidget*> rows_; // built rows by key
  std::vector<std::string> builtOrder_;
  // Rows are shown and measured again only after a refresh or a new width, not on a scroll.
  int version_ = 0;
  std::map<std::string, int> rowVersions_;
  bool placing_ = false;
  bool syncingTitle_ = false;
  Signal<>::Connection modelConnection_ = 0;
  int appStateToken_ = 0;
};

} // namespace orv
