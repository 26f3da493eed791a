/*
 * Builds and drives the screen for one note: a top bar over a stack of three pages, for plain
 * notes, meeting notes and an opened follow-up. Buttons and fields call the model, and change
 * signals from the model and the tabs lead back to refresh, which copies their state into the
 * widgets and opens the alerts and sheets they ask for. While refreshing_ is set, text put into
 * the editor is not taken for typing. Alerts and sheets report back through callbacks bound to
 * life_, which the destructor ends after it has cut the signal connections.
 */
#include "app/notes/detail/views/NoteDetailView.h"

#include "app/design/views/AppearanceFollower.h"
#include "app/design/views/CombinedAccessibility.h"

#include "app/agents/MeetingProjectReviewActionKey.h"
#include "app/agents/views/AgentHandoffView.h"
#include "app/backend/APIClient.h"
#include "app/backend/NotesService.h"
#include "app/dictation/corrections/HunspellSpellChecker.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/views/CalendarEventSheet.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/meetings/followups/views/MeetingActionScreen.h"
#include "app/meetings/followups/views/MeetingActionToolbarRow.h"
#include "app/notes/detail/NoteExportFolder.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NotePDF.h"
#include "app/notes/detail/views/NoteSharePicker.h"
#include "app/notes/detail/views/NoteSourceMark.h"
#include "app/notes/detail/views/NoteSymbol.h"
#include "app/notes/detail/views/NoteToolbarIconButton.h"
#include "app/notes/detail/views/NoteWordingPanel.h"
#include "app/notes/detail/views/ShareButtonAnchor.h"
#include "app/notes/views/MeetingDocumentPage.h"
#include "app/state/AppState.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/WeakOwner.h"
#include "platform/paste/QtPasteboard.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// Reads the bytes as UTF-8, so the middle dots in the metadata text come through whole.
QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Gives `widget` the style sheet `sheet` makes for the appearance `owner` draws in, and again
// after each theme switch (a style sheet keeps the colours it was given).
void followingSheet(QWidget* widget, const QWidget* owner, std::function<QString(bool)> sheet) {
  AppearanceFollower::attach(widget, [widget, owner, sheet = std::move(sheet)] {
    // The appearance is read from `owner` at each call, so `owner` has to live as long as
    // `widget`; callers pass the bar or the screen that holds it.
    widget->setStyleSheet(sheet(AppPalette::isDark(*owner)));
  });
}

// A vertical hairline with 8 pt either side, hidden from accessibility.
QWidget* divider(QWidget* parent) {
  auto* holder = new QWidget(parent);
  // The width is the 1 wide line plus 8 on each side.
  holder->setFixedSize(17, 18);
  auto* line = new QFrame(holder);
  line->setGeometry(8, 0, 1, 18);
  followingSheet(line, parent, [](bool dark) {
    return "background:" + AppPalette::css(AppPalette::cardBorder.resolved(dark)) + ";";
  });
  holder->setAccessibleName(QString());
  return holder;
}

// The back button: a chevron and "Notes".
class BackButton : public QPushButton {
public:
  explicit BackButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
    setToolTip("Back to notes");
    setAccessibleName("Back to notes");
    setText("Notes");
    setFont(AppPalette::font(14, QFont::Medium));
    // Adds up the places paintEvent uses: 8 before the chevron, 12 for it and a gap of 4 put the
    // text at x = 24, with 8 left after it. The font has to be set before this, since its metrics
    // give the text width.
    setMinimumWidth(8 + 12 + 4 + QFontMetrics(font()).horizontalAdvance("Notes") + 8);
  }

protected:
  // Paints in place of QPushButton and reads the appearance on each paint, so the button needs no
  // style sheet to follow a theme switch.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = AppPalette::textSecondary.resolved(AppPalette::isDark(*this));
    NoteSymbol::paint(p, "chevron.left", QRectF(8, 9, 12, 12), colour);
    p.setPen(colour);
    p.setFont(font());
    p.drawText(QRect(24, 0, width() - 24, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
};

// The bar's bottom hairline is painted under its content.
class TopBar : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool dark = AppPalette::isDark(*this);
    p.fillRect(rect(), AppPalette::pageBackground.resolved(dark));
    // Half a unit high, which is one physical pixel on a 2x screen; in a bar 52 high it starts at
    // y = 51.5.
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppPalette::cardBorder.resolved(dark));
  }
};

// A scroll area that draws the page background behind its content.
void paintPage(QScrollArea* area, const QColor& background) {
  // The viewport is the area's child and the content widget is the viewport's child, so the longer
  // selector is the one that colours the content itself.
  area->setStyleSheet("QScrollArea{background:" + AppPalette::css(background) +
                      ";border:none;} QScrollArea > QWidget > QWidget{background:" +
                      AppPalette::css(background) + ";}");
}

// Wraps `column` in a holder that keeps it in the middle of the page and limits how wide its lines
// get.
QWidget* centred(QWidget* column, QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(24, 32, 24, 32);
  row->setSpacing(0);
  // The column takes the width up to its 720 pt; the stretches share what is left.
  row->addStretch(1);
  // At a stretch of 1000 against 1 and 1 the column gets nearly all the width until its maximum
  // stops it. A holder 1000 wide has 952 inside its margins: the column takes 720 and each side
  // 116. AlignTop keeps the column at its own height.
  row->addWidget(column, 1000, Qt::AlignTop);
  row->addStretch(1);
  column->setMaximumWidth(720);
  column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return holder;
}

} // namespace

// Wires a model to the app's services and state, then hands it to a new screen, which owns it. The
// services, the tabs and the state are used by reference and have to outlive the screen.
std::unique_ptr<NoteDetailView> NoteDetailView::create(
    const Note& note, std::function<void()> onBack, const NoteScreenServices& services,
    AppState& state, FollowUpTabsModel& followUpTabs, NoteLeaveSaves& leaveSaves, QWidget* parent) {
  // Static, so the pointer given to each model stays valid whichever screen is closed first.
  static QtPasteboard pasteboard;
  auto spellChecker = [] {
    // Made the first time this function is called, not when the screen is created, and then shared
    // by later screens.
    static std::unique_ptr<HunspellSpellChecker> checker = HunspellSpellChecker::forUserLanguage();
    return static_cast<SpellChecker*>(checker.get());
  };
  // The three app callbacks below reach the state through this handle on its lifetime, not through
  // a bare reference of their own.
  const WeakOwner<AppState> app(state.lifetime());
  auto model = std::make_unique<NoteDetailModel>(
      note, std::move(onBack),
      NoteDetailModel::Dependencies{
          services.notesService.apiClient, services.notesService, services.actionsService,
          services.notesCache, state, SettingsStore::standard(), followUpTabs, leaveSaves,
          MainExecutor::shared(), services.background, &pasteboard, spellChecker,
          app.bind([](AppState& s, const Note& saved) { s.replaceNote(saved); }),
          app.bind([](AppState& s, int64_t id) { s.removeNote(id); }),
          app.bind([](AppState& s) { s.setSelectedSidebarItem(SidebarItem::connectedApps); }),
          [voice = services.voiceService,
           calendar = &services.calendarService](const std::string& text, auto done) {
            // The answer about access is ignored: the text is searched for events either way. The
            // calendar service is held as a plain pointer, so it must outlive the model.
            calendar->requestAccess([voice, text, done](bool) {
              voice->extractCalendarEvents(text, Cancellable{}, done);
            });
          }});
  Environment environment;
  // refreshSheets needs this service to build its own calendar dialog; with neither the service
  // nor a presenting hook, no sheet opens.
  environment.calendarService = &services.calendarService;
  return std::make_unique<NoteDetailView>(std::move(model), followUpTabs, std::move(environment),
                                          parent);
}

// Needs no note screen: it takes the window, so that a message about a save can still be shown
// after the screen has gone.
std::unique_ptr<NoteLeaveSaves> NoteDetailView::makeLeaveSaves(const NoteScreenServices& services,
                                                               AppState& state, QWidget* window) {
  // A message may arrive after the window has been destroyed; the pointer then reads as null and
  // the alert gets no parent.
  QPointer<QWidget> host(window);
  return std::make_unique<NoteLeaveSaves>(NoteLeaveSaves::Dependencies{
      services.notesService.apiClient, services.notesCache, MainExecutor::shared(),
      WeakOwner<AppState>(state.lifetime()).bind([](AppState& s, const Note& saved) {
        s.replaceNote(saved);
      }),
      [host](const std::string& message) {
        auto* box = new DesignAlert("Something went wrong", q(message), host.data());
        // open returns at once and nothing here keeps the box, so it has to delete itself when
        // closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->addButton("OK", DesignAlert::Role::cancel);
        box->open();
      }});
}

NoteDetailView::NoteDetailView(std::unique_ptr<NoteDetailModel> model,
                               FollowUpTabsModel& followUpTabs, Environment environment,
                               QWidget* parent)
    : QWidget(parent), model_(std::move(model)), tabs_(followUpTabs), env_(std::move(environment)),
      runner_(env_.runner) {
  setAttribute(Qt::WA_StyledBackground);
  setAccessibleName("Note");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeTopBar());
  pages_ = new QStackedWidget(this);
  // Both note pages are built whatever kind of note this is. refreshPages fills both and picks
  // one, so switching between them rebuilds nothing.
  pages_->addWidget(makeEditorPage());
  pages_->addWidget(makeMeetingPage());
  // Starts empty; showFollowUpScreen puts one screen at a time into its layout.
  followUpHolder_ = new QWidget(pages_);
  auto* holderLayout = new QVBoxLayout(followUpHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  pages_->addWidget(followUpHolder_);
  column->addWidget(pages_, 1);

  // Escape on a follow-up's screen brings the note back; the tab stays.
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), followUpHolder_);
  // Works only while the focus is inside the follow-up holder, so Escape pressed elsewhere on the
  // screen is left alone.
  escape_->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape_, &QShortcut::activated, this, [this] { model_->closeFollowUp(); });

  // Connected only now that the widgets exist, since refresh uses them without null checks. The
  // direct call below then fills them for the first time.
  modelConnection_ = model_->changed.connect([this] { refresh(); });
  selectedConnection_ = tabs_.selected.changed.connect([this] { refresh(); });
  tabsConnection_ = tabs_.tabs.changed.connect([this] { refresh(); });
  refresh();
  // The version toggle's segments are coloured at each refresh: a theme switch is one.
  AppearanceFollower::attach(this, [this] { refreshHeader(); });
}

// The order matters here: stop being called first, then tell the model, then take down the parts
// that still use it.
NoteDetailView::~NoteDetailView() {
  publishProjectReview(false);
  // Cut before disappear, so that a change signalled from there does not run refresh on a screen
  // that is being taken down.
  model_->changed.disconnect(modelConnection_);
  tabs_.selected.changed.disconnect(selectedConnection_);
  tabs_.tabs.changed.disconnect(tabsConnection_);
  model_->disappear();
  // The meeting page watches the model's meeting document: it goes before the model does.
  delete meetingPage_;
  meetingPage_ = nullptr;
  // Ends the lifetime that the alert and sheet callbacks are bound to before the sheets themselves
  // go.
  life_.end();
  // deleteLater lets a sheet that is still handling an event finish with it first.
  if (handoffSheet_)
    handoffSheet_->deleteLater();
  if (calendarSheet_)
    calendarSheet_->deleteLater();
}

// Lays the bar out from left to right and keeps pointers to the parts that refreshHeader later
// shows, hides or relabels.
QWidget* NoteDetailView::makeTopBar() {
  auto* bar = new TopBar(this);
  bar->setFixedHeight(52);
  bar->setAccessibleName("Note actions");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 0, 24, 0);
  row->setSpacing(4);
  back_ = new BackButton(bar);
  connect(back_, &QPushButton::clicked, this, [this] { model_->back(); });
  row->addWidget(back_);
  row->addWidget(divider(bar));

  toggle_ = new QFrame(bar);
  toggle_->setObjectName("versionToggle");
  toggle_->setAccessibleName("Note version");
  toggle_->setFixedHeight(26);
  // A sheet without a selector would also style the buttons inside the frame; naming the frame
  // keeps the fill and border to the frame alone.
  followingSheet(toggle_, this, [](bool dark) {
    return "QFrame#versionToggle{background:" +
           AppPalette::css(AppPalette::chipFill.resolved(dark)) + ";border:1px solid " +
           AppPalette::css(AppPalette::cardBorder.resolved(dark)) + ";border-radius:13px;}";
  });
  auto* segments = new QHBoxLayout(toggle_);
  // Margins of 2 above and below leave 22 of the frame's 26, which is the height each segment
  // gets. Radii of 13 here and 11 in refreshHeader are half of those heights, so both have fully
  // round ends.
  segments->setContentsMargins(2, 2, 2, 2);
  segments->setSpacing(2);
  auto segment = [&](const char* text, const char* tip, bool original) {
    auto* b = new QPushButton(text, toggle_);
    // The two segments are not an exclusive group: refreshHeader sets both check marks from the
    // model's showingOriginal.
    b->setCheckable(true);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    b->setAccessibleName(text);
    b->setFont(AppPalette::font(11, QFont::Medium));
    b->setFixedHeight(22);
    connect(b, &QPushButton::clicked, this,
            [this, original] { model_->setShowingOriginal(original); });
    segments->addWidget(b);
    return b;
  };
  enhanced_ = segment("Enhanced", "Show the enhanced note", false);
  original_ = segment("Original", "Show the raw transcript (read-only)", true);
  row->addWidget(toggle_);
  // A widget and not layout spacing, so that refreshHeader can hide the gap together with the
  // toggle.
  toggleGap_ = new QWidget(bar);
  toggleGap_->setFixedWidth(4);
  row->addWidget(toggleGap_);

  copy_ = new NoteToolbarIconButton(
      "doc.on.doc", "Copy", AppPalette::iconTint, [this] { copyNoteText(); }, bar);
  row->addWidget(copy_);
  share_ = new NoteToolbarIconButton(
      "square.and.arrow.up", "Share", AppPalette::iconTint, [this] { shareNoteAsPDF(); }, bar);
  // Sits inside the share button. Its binding stores a view in shareAnchor_, which shareNoteAsPDF
  // later hands to the picker.
  auto* anchor =
      new ShareButtonAnchor(Binding<QWidget*>{[this] { return shareAnchor_.data(); },
                                              [this](QWidget* view) { shareAnchor_ = view; }},
                            share_);
  anchor->setGeometry(share_->rect());
  anchor->lower();
  row->addWidget(share_);
  calendar_ = new NoteToolbarIconButton(
      "calendar.badge.plus", "Add events to Calendar", AppPalette::iconTint,
      [this] { model_->findCalendarEvents(); }, bar);
  calendar_->setVisible(model_->offersCalendarEvents());
  row->addWidget(calendar_);
  row->addWidget(divider(bar));
  // Deletes nothing yet: the flag makes refreshAlerts ask first, and the note is deleted from the
  // answer.
  delete_ = new NoteToolbarIconButton(
      "trash", "Delete note", AppPalette::iconTint, [this] { model_->setShowDeleteAlert(true); },
      bar);
  row->addWidget(delete_);
  row->addSpacing(12);
  row->addStretch(1);

  auto tertiary = [](bool dark) {
    return "color:" + AppPalette::css(AppPalette::textTertiary.resolved(dark)) +
           ";background:transparent;";
  };
  // This label, the saved label and the Save button take turns at the end of the bar;
  // refreshHeader shows at most one of them.
  saving_ = new QLabel("Saving...", bar);
  saving_->setFont(AppPalette::font(11));
  followingSheet(saving_, this, tertiary);
  row->addWidget(saving_);
  auto* saved = new QLabel(QString::fromUtf8("\u2713 Saved"), bar);
  saved->setFont(AppPalette::font(11));
  followingSheet(saved, this, tertiary);
  saved_ = saved;
  row->addWidget(saved_);
  saveButton_ = new QPushButton("Save", bar);
  saveButton_->setAccessibleName("Save note");
  saveButton_->setCursor(Qt::PointingHandCursor);
  saveButton_->setFont(AppPalette::font(11, QFont::Medium));
  saveButton_->setFixedHeight(26);
  followingSheet(saveButton_, this, [](bool dark) {
    // The text is black in both appearances because the accent is a bright green in both.
    return "QPushButton{color:black;background:" +
           AppPalette::css(AppPalette::accent.resolved(dark)) +
           ";border:none;border-radius:6px;padding:0 12px;}";
  });
  connect(saveButton_, &QPushButton::clicked, this, [this] { model_->saveNote(); });
  row->addWidget(saveButton_);
  return bar;
}

// Builds the page for plain notes: wording panel, title, metadata, hairline, text. The editable
// text and the read-only transcript share one column, and refreshPages shows one of the two.
QWidget* NoteDetailView::makeEditorPage() {
  editorPage_ = new QScrollArea(this);
  editorPage_->setWidgetResizable(true);
  editorPage_->setFrameShape(QFrame::NoFrame);
  AppearanceFollower::attach(editorPage_, [this] {
    paintPage(editorPage_, AppPalette::pageBackground.resolved(AppPalette::isDark(*this)));
  });
  // Has no parent yet; setWidget hands it to the scroll area at the end.
  auto* content = new QWidget;
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  editorWording_ =
      new NoteWordingPanel([this] { model_->closeWordingReview(); },
                           [this](const auto& f) { model_->markWordCorrect(f); }, content);
  auto* wordingHolder = new QWidget(content);
  auto* wordingRow = new QHBoxLayout(wordingHolder);
  wordingRow->setContentsMargins(24, 0, 24, 16);
  // Adding the panel here makes the holder its parent. refreshPages relies on that: it hides the
  // holder through parentWidget, so that the holder's margins leave no empty band above the title.
  wordingRow->addWidget(editorWording_, 1, Qt::AlignLeft);
  wordingHolder->setObjectName("wordingSection");
  stack->addWidget(wordingHolder);

  auto* column = new QWidget(content);
  auto* lines = new QVBoxLayout(column);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  auto primary = [](bool dark) { return AppPalette::css(AppPalette::textPrimary.resolved(dark)); };
  title_ = new QLineEdit(column);
  title_->setPlaceholderText("Title");
  title_->setFrame(false);
  title_->setFont(AppPalette::font(22, QFont::Bold));
  title_->setMinimumHeight(32);
  followingSheet(title_, this, [primary](bool dark) {
    return "QLineEdit{color:" + primary(dark) + ";background:transparent;}";
  });
  // textEdited fires for the user's typing and not for setText, so refreshPages can set the title
  // without it coming back as an edit.
  connect(title_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_->setEditTitle(text.toStdString()); });
  lines->addWidget(title_);
  lines->addSpacing(8);
  lines->addWidget(metadataRowOf(column, metadata_, sourceMark_));
  lines->addSpacing(20);
  auto* hairline = new QFrame(column);
  hairline->setFixedHeight(1);
  followingSheet(hairline, this, [](bool dark) {
    return "background:" + AppPalette::css(AppPalette::cardBorder.resolved(dark)) + ";";
  });
  lines->addWidget(hairline);
  lines->addSpacing(20);
  body_ = new QPlainTextEdit(column);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setFont(AppPalette::font(14));
  followingSheet(body_, this, [primary](bool dark) {
    return "QPlainTextEdit{color:" + primary(dark) + ";background:transparent;}";
  });
  // Only a starting value, as for the transcript below; refreshPages and resizeEvent work it out
  // from the screen's height.
  body_->setMinimumHeight(200);
  body_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // textChanged fires for setPlainText too. Without the check, text that refreshPages has just
  // copied from the model would go back to it as an edit.
  connect(body_, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_)
      model_->setEditText(body_->toPlainText().toStdString());
  });
  lines->addWidget(body_);
  originalText_ = new QLabel(column);
  originalText_->setWordWrap(true);
  originalText_->setFont(AppPalette::font(14));
  // The transcript is a label, so it can be selected and copied but not changed.
  originalText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  originalText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  followingSheet(originalText_, this, [primary](bool dark) {
    return "color:" + primary(dark) + ";background:transparent;";
  });
  originalText_->setMinimumHeight(200);
  lines->addWidget(originalText_);
  stack->addWidget(centred(column, content), 1);
  // Handed over only once its layout is complete; from here on the scroll area owns it.
  editorPage_->setWidget(content);
  return editorPage_;
}

// Builds the page for meeting notes around the model's meeting document. It has its own metadata
// row and wording panel, since a widget can sit in only one page at a time.
QWidget* NoteDetailView::makeMeetingPage() {
  // The page edits the detail's title: setEditTitle marks the note changed and schedules the
  // save, so the page needs no reaction of its own.
  meetingPage_ = new MeetingDocumentPage(
      MeetingDocumentPage::Inputs{
          model_->meetingDocument(),
          model_->appState(),
          Binding<std::string>{[this] { return model_->editTitle(); },
                               [this](std::string title) { model_->setEditTitle(title); },
                               &model_->changed},
          {}},
      this);
  meetingPage_->setAccessibleName("Meeting note");

  // Fills this page's own label and mark; refreshPages writes the same facts to both rows.
  meetingPage_->setMetadataRow(metadataRowOf(nullptr, meetingMetadata_, meetingSourceMark_));

  // The follow-ups row: the wording check's toggle and the follow-up chips.
  auto* strip = new QWidget;
  strip->setAccessibleName("Meeting follow-ups");
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(-6, 0, 0, 0);
  stripRow->setSpacing(4);
  wordingToggle_ = new NoteToolbarIconButton(
      "text.magnifyingglass", "Check the wording", AppPalette::iconTint,
      [this] { model_->toggleWordingReview(); }, strip);
  stripRow->addWidget(wordingToggle_);
  // The row reads and sets the opened follow-up through the model, and listens to the tabs'
  // selection signal, which also makes this screen refresh.
  actionsRow_ = new MeetingActionToolbarRow(
      runner_,
      MeetingActionToolbarRow::OpenedBinding{
          [this] { return model_->openedFollowUp(); },
          [this](std::optional<std::string> key) { model_->setOpenedFollowUp(key); },
          &tabs_.selected.changed},
      [this] { model_->findFollowUps(); }, strip);
  stripRow->addWidget(actionsRow_);
  stripRow->addStretch(1);
  meetingPage_->setFollowUpsRow(strip);

  // The page's slot shows and hides with the panel.
  meetingWording_ = new NoteWordingPanel([this] { model_->closeWordingReview(); },
                                         [this](const auto& f) { model_->markWordCorrect(f); });
  // Starts hidden; refreshPages shows it while the wording review is open on a meeting note.
  meetingWording_->hide();
  meetingPage_->setWordingPanel(meetingWording_);
  return meetingPage_;
}

// Both panels exist and get the same findings, so this only picks the one on the page for the
// note's kind.
NoteWordingPanel* NoteDetailView::wordingPanel() const {
  return model_->isMeetingNote() ? meetingWording_ : editorWording_;
}

// Whatever refreshPages chose last: the editor page, the meeting page or the follow-up holder.
QWidget* NoteDetailView::currentPage() const {
  return pages_->currentWidget();
}

// Safe to connect to several signals: it reads the whole state again each time, and a change
// signalled while the header and pages are being filled returns at once instead of recursing.
void NoteDetailView::refresh() {
  if (refreshing_)
    return;
  refreshing_ = true;
  refreshHeader();
  refreshPages();
  refreshing_ = false;
  // Runs after the flag is cleared, so a model change made while a box or sheet opens still gets
  // its own refresh.
  refreshAlerts();
  refreshSheets();
}

// Also runs alone after a theme switch, so it takes what it needs from the model and the current
// appearance.
void NoteDetailView::refreshHeader() {
  const auto& m = *model_;
  const bool dark = AppPalette::isDark(*this);
  const bool toggle = m.showsVersionToggle();
  toggle_->setVisible(toggle);
  toggleGap_->setVisible(toggle);
  enhanced_->setChecked(!m.showingOriginal());
  original_->setChecked(m.showingOriginal());
  // These colours depend on the selected segment as well as the theme, so a sheet that follows
  // only the theme would not do. With the original showing, Original is black on the accent and
  // Enhanced is secondary text on a transparent ground.
  for (QPushButton* b : {enhanced_, original_}) {
    const bool on = b->isChecked();
    b->setStyleSheet(
        QString("QPushButton{border:none;border-radius:11px;padding:0 12px;color:%1;"
                "background:%2;}")
            .arg(on ? "black" : AppPalette::css(AppPalette::textSecondary.resolved(dark)),
                 on ? AppPalette::css(AppPalette::accent.resolved(dark)) : "transparent"));
  }
  calendar_->setVisible(m.offersCalendarEvents());
  // Stays visible but disabled during a search, so a second one can't be started from the button.
  calendar_->setEnabled(!m.isExtractingEvents());
  copy_->setIcon(m.showCopiedConfirmation() ? "checkmark" : "doc.on.doc");
  copy_->setLabel(m.showCopiedConfirmation() ? "Copied" : "Copy");

  using S = NoteDetailModel::AutoSaveStatus;
  // Manual and automatic saves share the same labels, and saving wins over saved. If there are
  // changes while an automatic save runs, only "Saving..." shows; the button waits until neither
  // label does.
  const bool saving = m.isSaving() || m.autoSaveStatus() == S::saving;
  const bool saved = !saving && (m.showSavedConfirmation() || m.autoSaveStatus() == S::saved);
  saving_->setVisible(saving);
  saved_->setVisible(saved);
  saveButton_->setVisible(!saving && !saved && m.hasChanges());
}

// Called once for each page. `text` and `mark` refer to the caller's fields, which receive the new
// widgets for refreshPages to fill; `parent` may be null when the row is handed to a page
// afterwards.
QWidget* NoteDetailView::metadataRowOf(QWidget* parent, QLabel*& text, NoteSourceMark*& mark) {
  // The source icon, then the facts with their separators, 8 pt apart.
  auto* row = new QWidget(parent);
  CombinedAccessibility::combine(row); // read as one element, without the separators
  auto* items = new QHBoxLayout(row);
  items->setContentsMargins(0, 0, 0, 0);
  items->setSpacing(8);
  mark = new NoteSourceMark(row);
  items->addWidget(mark, 0, Qt::AlignVCenter);
  text = new QLabel(row);
  text->setFont(AppPalette::font(11));
  followingSheet(text, this, [](bool dark) {
    return "color:" + AppPalette::css(AppPalette::textTertiary.resolved(dark)) +
           ";background:transparent;";
  });
  items->addWidget(text, 0, Qt::AlignVCenter);
  items->addStretch(1);
  return row;
}

// Chooses the page, then fills both note pages, including the one that is not showing.
void NoteDetailView::refreshPages() {
  const auto& m = *model_;
  // A selected follow-up tab wins over the note, whatever kind of note it is.
  auto index = tabs_.selectedIndex();
  if (index) {
    showFollowUpScreen(*index);
    pages_->setCurrentWidget(followUpHolder_);
  } else {
    // Only the index is forgotten. The old screen stays in the hidden holder until a tab is opened
    // again, and is then replaced even if it is the same tab.
    shownFollowUp_.reset();
    pages_->setCurrentWidget(m.isMeetingNote() ? static_cast<QWidget*>(meetingPage_)
                                               : static_cast<QWidget*>(editorPage_));
  }
  escape_->setEnabled(index.has_value());

  const QString title = q(m.editTitle());
  // Set only when it differs, because setText would move the cursor to the end while the user
  // types in the middle.
  if (title_->text() != title)
    title_->setText(title);
  // The page redraws on its own model's changes; a title set here (opening the note again)
  // reaches it through a refresh.
  if (meetingPage_->titleField()->toPlainText() != title)
    meetingPage_->refresh();
  // The separator is left out while the text is empty, so items A and B give "A   ·   B" with no
  // dot at either end.
  std::string meta;
  for (const auto& item : m.metadataItems())
    meta += (meta.empty() ? "" : "   \u00B7   ") + item;
  metadata_->setText(q(meta));
  meetingMetadata_->setText(q(meta));
  // The same facts joined with commas, "A, B", for screen readers.
  std::string spoken;
  for (const auto& item : m.metadataItems())
    spoken += (spoken.empty() ? "" : ", ") + item;
  // Each label's parent is the row made by metadataRowOf, which is read as one element, so the
  // name goes there and not on the label.
  for (QLabel* text : {metadata_, meetingMetadata_})
    text->parentWidget()->setAccessibleName(q(spoken));
  const bool source = NoteDetailModel::showsSource(m.note());
  for (NoteSourceMark* mark : {sourceMark_, meetingSourceMark_}) {
    mark->setNote(m.note());
    mark->setVisible(source);
  }
  body_->setVisible(!m.showingOriginal());
  body_->setReadOnly(m.showingOriginal());
  // setPlainText resets the cursor and the undo history, so it runs only on a real difference. The
  // user's own typing has already reached the model through textChanged.
  if (body_->toPlainText().toStdString() != m.editText())
    body_->setPlainText(q(m.editText()));
  originalText_->setVisible(m.showingOriginal());
  originalText_->setText(q(m.note().transcript));
  // Leaves out the 52 of the top bar and another 260, but never goes below 200: a height of 800
  // gives 488, while 500 would give 188 and so gets 200. resizeEvent repeats this sum, so change
  // both together.
  const int minimum = std::max(height() - 52 - 260, 200);
  body_->setMinimumHeight(minimum);
  originalText_->setMinimumHeight(minimum);

  for (NoteWordingPanel* panel : {editorWording_, meetingWording_})
    panel->setFindings(m.wordingFindings());
  // The note's kind decides which of the two panels may show, so they are never both open.
  editorWording_->parentWidget()->setVisible(m.showWordingReview() && !m.isMeetingNote());
  meetingWording_->setVisible(m.showWordingReview() && m.isMeetingNote());
  wordingToggle_->setLabel(m.showWordingReview() ? "Hide wording check" : "Check the wording");
  actionsRow_->setActions(m.meetingActions());
  actionsRow_->setLoading(m.isExtractingActions());
}

// Puts the screen for the tab at `index` into the holder. The index has to be in range for the
// current tabs, as it is used without a check.
void NoteDetailView::showFollowUpScreen(std::size_t index) {
  // refresh also runs when the tabs change, for instance on a new draft. Without this return the
  // screen would be rebuilt under the user's hands.
  if (shownFollowUp_ == index && followUpScreen_)
    return;
  if (followUpScreen_) {
    // Hidden at once because deleteLater leaves it alive until the event loop runs, and it would
    // share the holder with the new screen until then.
    followUpScreen_->hide();
    followUpScreen_->deleteLater();
    followUpScreen_ = nullptr;
  }
  shownFollowUp_ = index;
  const auto tab = tabs_.tabs.get()[index];
  // The draft follows the tab's identity and not its index, which shifts when an earlier tab goes:
  // with tab 0 closed, tab 2 becomes tab 1.
  const std::string identity = tab.identity();
  Binding<MeetingActionRunner::Draft> draft{
      [this, identity] {
        for (const auto& t : tabs_.tabs.get())
          if (t.identity() == identity)
            return t.draft;
        // Reached when the tab has closed while its screen is still there; the screen then reads a
        // default draft.
        return MeetingActionRunner::Draft{};
      },
      [this, identity](MeetingActionRunner::Draft d) { tabs_.setDraft(identity, d); },
      &tabs_.tabs.changed};
  followUpScreen_ = new MeetingActionScreen(
      tab.action, draft, runner_, [this] { model_->openConnectedApps(); }, {}, {}, followUpHolder_);
  // Gives the screen its own way to close, with the same result as the Escape shortcut.
  followUpScreen_->onEscape = [this] { model_->closeFollowUp(); };
  followUpHolder_->layout()->addWidget(followUpScreen_);
}

// Opens a box when the model's flag is set and none is up. It never closes one: the box's finished
// signal tells the model the outcome.
void NoteDetailView::refreshAlerts() {
  auto& m = *model_;
  if (m.showDeleteAlert() && !deleteAlert_) {
    auto* box = new DesignAlert(
        "Delete Note", "Are you sure you want to delete this note? This cannot be undone.", this);
    box->addButton("Cancel", DesignAlert::Role::cancel);
    QAbstractButton* confirm = box->addButton("Delete", DesignAlert::Role::destructive);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Every way out other than Delete, Escape included, counts as a cancel. The flag has to be
    // cleared then, or a later refresh would ask again.
    connect(box, &QDialog::finished, this, life_.bind([box, confirm](NoteDetailView& v) {
      if (box->clickedButton() == confirm)
        v.model_->deleteNote();
      else
        v.model_->setShowDeleteAlert(false);
    }));
    // Stored before open, so that a refresh raised while the box opens finds it and does not make
    // a second one.
    deleteAlert_ = box;
    box->open();
  }
  if (m.showErrorAlert() && !errorAlert_) {
    auto* box = new DesignAlert("Something went wrong", q(m.errorAlertMessage()), this);
    box->addButton("OK", DesignAlert::Role::cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The model has to hear that the box was closed, since its flag decides whether a later
    // refresh opens another.
    connect(box, &QDialog::finished, this,
            life_.bind([](NoteDetailView& v) { v.model_->dismissErrorAlert(); }));
    errorAlert_ = box;
    box->open();
  }
}

void NoteDetailView::refreshSheets() {
  auto& m = *model_;
  if (m.showAgentHandoff() && !handoffSheet_) {
    // A hook in the environment takes the place of the built-in sheet and gets the same title,
    // transcript and edited text.
    QWidget* sheet =
        env_.presentAgentHandoff
            ? env_.presentAgentHandoff(m.editTitle(), m.note().transcript, m.editText(), this)
            : AgentHandoffView::present(m.editTitle(), m.note().transcript, m.editText(), this);
    handoffSheet_ = sheet;
    // Tied to destruction and not to a button, so the flag is cleared however the sheet was
    // closed.
    if (sheet)
      connect(sheet, &QObject::destroyed, this,
              life_.bind([](NoteDetailView& v) { v.model_->setShowAgentHandoff(false); }));
  }
  if (m.showCalendarSheet() && !calendarSheet_) {
    std::function<void()> dismiss = life_.bind([](NoteDetailView& v) {
      // The flag goes first: if it were still set once the pointer is cleared, a refresh would
      // open a second sheet.
      v.model_->setShowCalendarSheet(false);
      if (QWidget* sheet = v.calendarSheet_.data()) {
        // Cleared before close, so that another call to dismiss while the sheet is closing finds
        // nothing to do.
        v.calendarSheet_ = nullptr;
        sheet->close();
        // A sheet from the hook may not delete itself on close. For the dialog built below this is
        // a repeat request, which Qt allows.
        sheet->deleteLater();
      }
    });
    // Stays null when there is neither a hook nor a calendar service, and then nothing is opened
    // or connected.
    QWidget* sheet = nullptr;
    if (env_.presentCalendarSheet) {
      sheet = env_.presentCalendarSheet(m.detectedCalendarEvents(), dismiss, this);
    } else if (env_.calendarService) {
      auto* dialog = new QDialog(this);
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      auto* layout = new QVBoxLayout(dialog);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(new CalendarEventSheet(*env_.calendarService, m.detectedCalendarEvents(),
                                               dismiss, dialog));
      dialog->resize(CalendarEventSheet::sheetWidth,
                     CalendarEventSheet::sheetHeight(m.detectedCalendarEvents().size()));
      dialog->open();
      sheet = dialog;
    }
    calendarSheet_ = sheet;
    if (sheet)
      connect(sheet, &QObject::destroyed, this, life_.bind([](NoteDetailView& v) {
        // After dismiss the flag is already off, and the check avoids setting it again. When the
        // dialog is closed directly, this is where the flag is cleared.
        if (v.model_->showCalendarSheet())
          v.model_->setShowCalendarSheet(false);
      }));
  }
}

void NoteDetailView::copyNoteText() {
  model_->copyNoteText();
}

// Writes the PDF from the current title and export text before any picker appears. On failure the
// model gets the message, which refreshAlerts then shows.
void NoteDetailView::shareNoteAsPDF() {
  // A folder set in the environment replaces the shared one.
  NoteExportFolder& folder = env_.exportFolder ? *env_.exportFolder : NoteExportFolder::shared();
  auto file = makeNotePDF(model_->editTitle(), model_->exportText(), folder);
  if (!file) {
    model_->showError(NoteDetailModel::pdfFailedText);
    return;
  }
  QPointer<QWidget> anchor = shareAnchor_;
  // Runs from the event loop, once the click has been handled. The anchor may be gone by then, so
  // it is held in a QPointer; with `this` as context, the call is dropped if the screen is
  // destroyed first.
  QTimer::singleShot(0, this, [file = *file, anchor] { showNoteSharePicker(file, anchor.data()); });
}

// The action is kept outside this screen, so it is bound to life_ and withdrawn when the screen
// hides or is destroyed.
void NoteDetailView::publishProjectReview(bool publish) {
  if (!publish) {
    MeetingProjectReviewActionKey::setMeetingProjectReviewAction({});
    return;
  }
  MeetingProjectReviewActionKey::setMeetingProjectReviewAction(
      life_.bind([](NoteDetailView& v) { v.model_->showProjectReview(); }));
}

void NoteDetailView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget can be shown many times, but the model appears once, matched by disappear in the
  // destructor. The review action is published at each show because each hide withdraws it.
  if (!appeared_) {
    appeared_ = true;
    model_->appear();
  }
  publishProjectReview(true);
}

// Being hidden is not leaving the note: the model is not told, and only the review action is
// withdrawn.
void NoteDetailView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  publishProjectReview(false);
}

void NoteDetailView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The same sum as in refreshPages, needed here because a resize changes nothing in the model and
  // so brings no refresh.
  const int minimum = std::max(height() - 52 - 260, 200);
  body_->setMinimumHeight(minimum);
  originalText_->setMinimumHeight(minimum);
}

void NoteDetailView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The colour is looked up at each paint, so a repaint after a theme switch is enough.
  p.fillRect(rect(), AppPalette::pageBackground.resolved(AppPalette::isDark(*this)));
}

} // namespace orv
