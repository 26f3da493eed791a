/*
 * Lays a meeting note out as one scrolling page and builds widgets only for transcript rows near
 * the visible part. Model and app-state changes run refresh(), which copies the paragraphs, keeps
 * or estimates their heights and calls layoutPage(); scrolling and resizing enter there directly.
 * layoutPage() places the head, has buildVisibleRows() fill and measure nearby rows, and repeats
 * while measured heights differ from the assumed ones. paragraphs_, heights_ and tops_ correspond
 * by index, whereas rows_ is found by paragraph key. version_ marks which built rows are out of
 * date, and placing_ stops layout from re-entering itself.
 */
#include "app/notes/views/MeetingDocumentPage.h"

#include "app/notes/views/MeetingCleanRow.h"
#include "app/notes/views/MeetingDocumentStyle.h"
#include "app/notes/views/MeetingDocumentTabs.h"
#include "app/notes/views/MeetingFullRow.h"
#include "app/notes/views/MeetingPeopleChips.h"
#include "app/notes/views/MeetingSpeakerName.h"
#include "app/settings/views/SettingsSpinner.h"
#include "app/state/AppState.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {
namespace {

constexpr int columnMaxWidth = 720;
constexpr int sidePadding = 24;
constexpr int topPadding = 32;
constexpr int bottomPadding = 64;
constexpr int tabsGap = 20;     // between the tab bar and the first row
constexpr int progressGap = 16; // between the tab bar and the progress indicator
// Rows are built this far above and below the visible part (at least a screen).
constexpr int buildMargin = 400;

void paintBackground(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, MeetingDocumentStyle::pageBackground());
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// makeRow() picks the row's class by this prefix and editingLabel() casts by it, so it has to
// agree with MeetingSpeakerContext::cleanKey().
bool isCleanKey(const std::string& key) {
  return key.rfind("clean-", 0) == 0;
}

} // namespace

MeetingDocumentPage::MeetingDocumentPage(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  paintBackground(this);
  // The model holds which label is being renamed. Rows and chips only ask for it or set it through
  // here, so at most one label is edited at a time.
  context_.editing = {
      [this] { return inputs_.model.speakerEditKey(); },
      [this](std::optional<std::string> key) { inputs_.model.setSpeakerEditKey(std::move(key)); }};
  context_.onRename = [this](MeetingParagraph::Side side, std::string name) {
    inputs_.model.renameMeetingSpeaker(side, name);
  };

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // layoutPage() sets the content's size itself; a resizable widget would be sized by the scroll
  // area instead.
  scroll_->setWidgetResizable(false);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  paintBackground(scroll_->viewport());
  outer->addWidget(scroll_);

  // No layout: the head, the pinned tabs and the built rows are placed by layoutPage().
  content_ = new QWidget;
  content_->setFocusPolicy(Qt::ClickFocus); // a click beside a rename field ends the rename
  scroll_->setWidget(content_);

  head_ = new QWidget(content_);
  headColumn_ = new QVBoxLayout(head_);
  headColumn_->setContentsMargins(0, 0, 0, 0);
  headColumn_->setSpacing(0);
  title_ = new QTextEdit(head_);
  title_->setAcceptRichText(false);
  title_->setFrameShape(QFrame::NoFrame);
  title_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  title_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  title_->setPlaceholderText("Title");
  title_->setFont(MeetingDocumentStyle::font(30, QFont::Bold));
  title_->document()->setDocumentMargin(0);
  title_->viewport()->setAutoFillBackground(false);
  title_->setStyleSheet(QString("QTextEdit { background: transparent; color: %1; }")
                            .arg(MeetingDocumentStyle::textPrimary().name(QColor::HexArgb)));
  title_->installEventFilter(this);
  connect(title_, &QTextEdit::textChanged, this, [this] {
    // Runs for text set by refresh() too, as that can change the line count; only the user's own
    // edits go on past the check below.
    fitTitle();
    if (syncingTitle_)
      return;
    if (inputs_.editTitle.set)
      inputs_.editTitle.set(title_->toPlainText().toStdString());
    if (inputs_.contentChanged)
      inputs_.contentChanged();
  });
  headColumn_->addWidget(title_);
  // The number is the space above the slot. It is a margin inside the slot, so it disappears
  // together with a hidden one.
  metadataSlot_ = makeSlot(8);
  chipsBox_ = makeSlot(16);
  chips_ = new MeetingPeopleChips(context_, content_, chipsBox_);
  chipsBox_->layout()->addWidget(chips_);
  followUpsSlot_ = makeSlot(12);
  wordingSlot_ = makeSlot(12);
  for (auto* s : {metadataSlot_, chipsBox_, followUpsSlot_, wordingSlot_}) {
    headColumn_->addWidget(s);
    // The other slots stay hidden until a row is put into them.
    s->setVisible(s == chipsBox_);
  }
  headColumn_->addSpacing(12);
  head_->installEventFilter(this);

  tabs_ = new MeetingDocumentTabs(content_);
  tabs_->onModeChosen = [this](MeetingDocumentMode mode) { inputs_.model.setMeetingMode(mode); };
  spinner_ = new SettingsSpinner(MeetingDocumentStyle::textTertiary(), 16, content_);

  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // layoutPage() itself resizes the content and moves the bar, which can bring this signal back
    // while it is running.
    if (!placing_)
      layoutPage();
  });
  scroll_->viewport()->installEventFilter(this);
  modelConnection_ = inputs_.model.changed.connect([this] { refresh(); });
  appStateToken_ = inputs_.appState.observe([this] { refresh(); });
  // Comes last, since it uses the widgets made above.
  refresh();
}

MeetingDocumentPage::~MeetingDocumentPage() {
  // Both callbacks capture `this`, so they are withdrawn before the page is gone.
  inputs_.model.changed.disconnect(modelConnection_);
  inputs_.appState.stopObserving(appStateToken_);
}

QWidget* MeetingDocumentPage::makeSlot(int above) {
  auto* s = new QWidget(head_);
  auto* column = new QVBoxLayout(s);
  column->setContentsMargins(0, above, 0, 0);
  column->setSpacing(0);
  return s;
}

// Replaces whatever the slot holds with `child`, which becomes the slot's child widget; null
// empties and hides the slot.
void MeetingDocumentPage::fillSlot(QWidget* s, QWidget* child) {
  auto* column = s->layout();
  while (auto* item = column->takeAt(0)) {
    // takeAt() hands over the layout item but not its widget, so both are disposed of. The widget
    // goes later, in case this call comes from one of its own handlers.
    if (auto* old = item->widget())
      old->deleteLater();
    delete item;
  }
  if (child) {
    child->setParent(s);
    column->addWidget(child);
    child->installEventFilter(this); // the slot follows the row's visibility
  }
  // isHidden() tells whether the child itself was hidden; isVisible() would also be false while
  // the page is not on screen.
  s->setVisible(child && !child->isHidden());
  layoutPage();
}

void MeetingDocumentPage::setMetadataRow(QWidget* row) {
  fillSlot(metadataSlot_, row);
}
void MeetingDocumentPage::setFollowUpsRow(QWidget* row) {
  fillSlot(followUpsSlot_, row);
}
void MeetingDocumentPage::setWordingPanel(QWidget* panel) {
  fillSlot(wordingSlot_, panel);
}

QWidget* MeetingDocumentPage::progressIndicator() const {
  return spinner_;
}

void MeetingDocumentPage::fitTitle() {
  // One to three lines, at least 36 tall.
  const QFontMetrics metrics(title_->font());
  const int width = std::max(1, title_->viewport()->width());
  // The document's height depends on where lines wrap, so the width is set before the height is
  // read.
  title_->document()->setTextWidth(width);
  const int lines = std::clamp(
      int(std::lround(title_->document()->size().height() / metrics.lineSpacing())), 1, 3);
  // With a line spacing of 40, a document 78 high rounds to 2 lines and gives 84. Beyond three
  // lines the field stops growing.
  title_->setFixedHeight(std::max(36, lines * metrics.lineSpacing() + 4));
}

void MeetingDocumentPage::refresh() {
  // Makes each built row be shown and measured again, because a new speaker name can change a row
  // whose paragraph is the same.
  ++version_;
  const auto& model = inputs_.model;
  const auto& parts = model.meetingParts();
  // Changed in place and before the chips and rows are updated, as rows hold a reference to this
  // context.
  context_.speakers = parts ? parts->speakers : std::vector<MeetingNoteSpeaker>{};
  context_.ownerName = MeetingSpeakerContext::ownerNameOf(inputs_.appState.user());

  if (inputs_.editTitle.get) {
    const QString title = QString::fromStdString(inputs_.editTitle.get());
    // Setting the text resets the cursor and the undo history, so it is left alone when nothing
    // differs, as after the user's own typing.
    if (title != title_->toPlainText()) {
      // Keeps the textChanged handler from passing the model's title back as an edit.
      syncingTitle_ = true;
      title_->setPlainText(title);
      syncingTitle_ = false;
    }
  }
  chipsBox_->setVisible(parts && !parts->speakers.empty());
  chips_->refresh();
  tabs_->show(model.meetingMode(), meetingFullLength(model.note().durationSeconds));
  spinner_->setVisible(!parts);

  std::vector<MeetingParagraph> paragraphs;
  if (parts)
    paragraphs = model.meetingMode() == MeetingDocumentMode::full ? parts->full : parts->clean;
  const bool sameMode = model.meetingMode() == shownMode_;
  std::vector<int> heights(paragraphs.size());
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    // A height is kept only for an equal paragraph at the same index, in the same mode and width.
    // Inserting one at the front therefore sends the paragraphs after it back to estimates, unless
    // neighbours are equal.
    const bool same = sameMode && measuredWidth_ == columnWidth() && i < paragraphs_.size() &&
                      paragraphs_[i] == paragraphs[i];
    heights[i] = same ? heights_[i]
                 : model.meetingMode() == MeetingDocumentMode::full
                     ? MeetingFullRow::estimatedHeight(paragraphs[i], columnWidth())
                     : MeetingCleanRow::estimatedHeight(paragraphs[i], columnWidth());
  }
  paragraphs_ = std::move(paragraphs);
  heights_ = std::move(heights);
  // The mode and width are recorded only now, after the loop has compared them with the previous
  // ones.
  shownMode_ = model.meetingMode();
  measuredWidth_ = columnWidth();
  layoutPage();
}

int MeetingDocumentPage::columnWidth() const {
  // A viewport of 1000 gives the full 720, one of 500 gives 500 - 48 = 452; the result is at least
  // 1 even before the page has a size.
  return std::max(1, std::min(columnMaxWidth, scroll_->viewport()->width() - 2 * sidePadding));
}

QWidget* MeetingDocumentPage::makeRow(const std::string& key) {
  if (isCleanKey(key))
    return new MeetingCleanRow(context_, content_, content_);
  return new MeetingFullRow(context_, content_, content_);
}

// Creates, fills and measures the rows around the view and drops the others. Needs tops_ in
// ascending order and as long as paragraphs_. Returns false when a height changed, which leaves
// tops_ out of date until the caller recomputes it; `shiftAbove` gathers how far the rows above
// the view grew or shrank.
bool MeetingDocumentPage::buildVisibleRows(int viewTop, int& shiftAbove) {
  const int viewHeight = scroll_->viewport()->height();
  const int margin = std::max(buildMargin, viewHeight);
  // With tops 0, 300 and 700, a view top of 900 and a margin of 400, the search for 500 finds
  // index 2; the step back takes in row 1, which spans 300 to 700.
  size_t first =
      size_t(std::lower_bound(tops_.begin(), tops_.end(), viewTop - margin) - tops_.begin());
  if (first > 0)
    --first; // the row that starts above the margin may reach into it
  size_t last = first;
  while (last < paragraphs_.size() && tops_[last] <= viewTop + viewHeight + margin)
    ++last;

  const bool full = shownMode_ == MeetingDocumentMode::full;
  // Rows still in range move from rows_ to here, so what is left in rows_ after the loop is
  // exactly what has to go.
  std::map<std::string, QWidget*> kept;
  std::vector<std::string> order;
  bool settled = true;
  for (size_t i = first; i < last; ++i) {
    const auto& paragraph = paragraphs_[i];
    // The mode decides the key as well as the cast below, so a row built for one mode is not
    // picked up in the other.
    const std::string key = full ? MeetingSpeakerContext::fullKey(paragraph.id)
                                 : MeetingSpeakerContext::cleanKey(paragraph.id);
    QWidget* row = nullptr;
    if (auto it = rows_.find(key); it != rows_.end()) {
      row = it->second;
      rows_.erase(it);
    } else {
      row = makeRow(key);
    }
    kept[key] = row;
    order.push_back(key);
    if (rowVersions_[key] == version_)
      continue; // shown and measured since the last change
    rowVersions_[key] = version_;
    int height = 0;
    if (full) {
      auto* r = static_cast<MeetingFullRow*>(row);
      r->show(paragraph);
      height = r->heightAt(measuredWidth_);
    } else {
      auto* r = static_cast<MeetingCleanRow*>(row);
      r->show(paragraph);
      height = r->heightAt(measuredWidth_);
    }
    if (height != heights_[i]) {
      // Only a row that ends above the view pushes it: if one at 100 was assumed 50 high and
      // measures 70, a view at 400 has to move by 20. A row crossing the top edge grows downwards
      // instead.
      if (tops_[i] + heights_[i] <= viewTop)
        shiftAbove += height - heights_[i];
      heights_[i] = height;
      settled = false;
    }
  }
  for (auto& [key, gone] : rows_) {
    // A row may be going away from inside one of its own handlers.
    gone->hide();
    gone->deleteLater();
    // Forgotten with the row, so that a new row under the same key is filled even if nothing has
    // changed since.
    rowVersions_.erase(key);
  }
  rows_ = std::move(kept);
  builtOrder_ = std::move(order);
  return settled;
}

void MeetingDocumentPage::layoutPage() {
  if (placing_)
    return;
  // Each way through the code below has to reach the reset at the end, or the page would stop
  // laying itself out.
  placing_ = true;
  const int width = scroll_->viewport()->width();
  const int column = columnWidth();
  const int left = (width - column) / 2;
  // At another width the text wraps differently, so all heights go back to estimates and built
  // rows are measured again.
  if (column != measuredWidth_) {
    measuredWidth_ = column;
    ++version_;
    for (size_t i = 0; i < paragraphs_.size(); ++i)
      heights_[i] = shownMode_ == MeetingDocumentMode::full
                        ? MeetingFullRow::estimatedHeight(paragraphs_[i], column)
                        : MeetingCleanRow::estimatedHeight(paragraphs_[i], column);
  }
  fitTitle();
  const int headHeight = headColumn_->hasHeightForWidth() ? headColumn_->totalHeightForWidth(column)
                                                          : headColumn_->totalSizeHint().height();
  head_->setGeometry(left, topPadding, column, headHeight);
  // The tab bar's resting place, which placeTabs() compares with the scroll position.
  tabsTop_ = topPadding + headHeight;
  const int tabsHeight = tabs_->sizeHint().height();
  const bool parsed = inputs_.model.meetingParts().has_value();
  auto* bar = scroll_->verticalScrollBar();

  if (!parsed) {
    int shift = 0;
    // The three are cleared together to keep their indexes matched; with no paragraphs the call
    // below finds no row in range.
    paragraphs_.clear();
    heights_.clear();
    tops_.clear();
    buildVisibleRows(0, shift); // drops every row
    spinner_->move(left, tabsTop_ + tabsHeight + progressGap);
    // Qt's bottom() is the last row of pixels inside the widget, hence the extra 1.
    content_->resize(width, spinner_->geometry().bottom() + 1 + progressGap + bottomPadding);
  } else {
    rowsTop_ = tabsTop_ + tabsHeight + tabsGap;
    auto sizeContent = [&] {
      // Each top is the sum of the heights before it, so any change in heights_ makes this
      // necessary again before tops_ is searched.
      tops_.resize(paragraphs_.size());
      int y = rowsTop_;
      for (size_t i = 0; i < paragraphs_.size(); ++i) {
        tops_[i] = y;
        y += heights_[i];
      }
      content_->resize(width, y + bottomPadding);
    };
    // Built rows replace their estimates; a change above the visible part moves the view
    // with it, so what the user reads stays in place. A few rounds settle it.
    for (int round = 0; round < 4; ++round) {
      sizeContent();
      int shiftAbove = 0;
      // Read anew each round, as the shift may have moved the bar; the clamp covers content that
      // has become shorter than the scroll position.
      const int top = std::clamp(bar->value(), 0,
                                 std::max(0, content_->height() - scroll_->viewport()->height()));
      const bool settled = buildVisibleRows(top, shiftAbove);
      if (shiftAbove)
        bar->setValue(bar->value() + shiftAbove);
      if (settled)
        break;
    }
    // The last round may have ended with changed heights, so the positions are computed once more
    // before the rows are placed.
    sizeContent();
    // Built rows are consecutive paragraphs, so finding the first one's index is enough; the row
    // at place k belongs to index firstBuilt + k.
    const size_t firstBuilt =
        builtOrder_.empty()
            ? 0
            : size_t(std::find_if(paragraphs_.begin(), paragraphs_.end(),
                                  [&](const MeetingParagraph& p) {
                                    return (shownMode_ == MeetingDocumentMode::full
                                                ? MeetingSpeakerContext::fullKey(p.id)
                                                : MeetingSpeakerContext::cleanKey(p.id)) ==
                                           builtOrder_.front();
                                  }) -
                     paragraphs_.begin());
    for (size_t k = 0; k < builtOrder_.size(); ++k) {
      auto* row = rows_[builtOrder_[k]];
      const size_t i = firstBuilt + k;
      row->setGeometry(left, tops_[i], column, heights_[i]);
      // A child added to a parent that is already on screen stays hidden until it is shown; here
      // it already has its final place.
      if (row->isHidden())
        row->setVisible(true);
    }
  }
  // The row being renamed is drawn over its neighbours, its tip over everything.
  if (const auto& key = inputs_.model.speakerEditKey())
    if (auto it = rows_.find(*key); it != rows_.end())
      it->second->raise();
  placeTabs();
  placing_ = false;
}

void MeetingDocumentPage::placeTabs() {
  const int column = columnWidth();
  const int left = (scroll_->viewport()->width() - column) / 2;
  // With the tabs resting at 200, a scroll position of 150 leaves them there, while 350 puts them
  // at 350, the top edge of the view.
  const int top = std::max(tabsTop_, scroll_->verticalScrollBar()->value());
  // Wider than the column by the side padding, so the bar also spans the space beside the rows
  // passing under it.
  tabs_->setGeometry(left - sidePadding, top, column + 2 * sidePadding, tabs_->sizeHint().height());
  // Rows built during scrolling are stacked above older siblings, so the bar is lifted again each
  // time.
  tabs_->raise();
  if (auto* label = editingLabel())
    label->placeTip(); // and raises it over the tabs
}

std::vector<QWidget*> MeetingDocumentPage::builtRows() const {
  std::vector<QWidget*> rows;
  // rows_ is sorted by key text; builtOrder_ keeps the order on the page.
  for (const auto& key : builtOrder_)
    rows.push_back(rows_.at(key));
  return rows;
}

// Null when the paragraph is outside the built range or the other mode is shown.
MeetingCleanRow* MeetingDocumentPage::cleanRow(int paragraphId) const {
  auto it = rows_.find(MeetingSpeakerContext::cleanKey(paragraphId));
  return it == rows_.end() ? nullptr : static_cast<MeetingCleanRow*>(it->second);
}

MeetingFullRow* MeetingDocumentPage::fullRow(int paragraphId) const {
  auto it = rows_.find(MeetingSpeakerContext::fullKey(paragraphId));
  return it == rows_.end() ? nullptr : static_cast<MeetingFullRow*>(it->second);
}

// The label being renamed can be in a chip or in a row. Null when nothing is renamed or when the
// row has been scrolled out of the built range.
MeetingSpeakerName* MeetingDocumentPage::editingLabel() const {
  const auto& key = inputs_.model.speakerEditKey();
  if (!key)
    return nullptr;
  if (*key == "chip-you")
    return chips_->name(MeetingParagraph::Side::you);
  if (*key == "chip-them")
    return chips_->name(MeetingParagraph::Side::them);
  auto it = rows_.find(*key);
  if (it == rows_.end())
    return nullptr;
  if (isCleanKey(*key))
    return static_cast<MeetingCleanRow*>(it->second)->name();
  return static_cast<MeetingFullRow*>(it->second)->name();
}

// Serves the title, the head, the viewport and the rows placed in slots, so each branch checks the
// watched object or its place in the widget tree.
bool MeetingDocumentPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == title_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      return true; // the title stays one paragraph
  }
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    layoutPage();
  } else if (watched == head_ && event->type() == QEvent::LayoutRequest) {
    // Something in the head wants another size, which moves the tabs and all rows below it.
    layoutPage();
  } else if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
    // A row of the detail shown or hidden: its slot (and the space above it) follows.
    if (auto* child = qobject_cast<QWidget*>(watched);
        child && child->parentWidget() && child->parentWidget()->parentWidget() == head_)
      child->parentWidget()->setVisible(!child->isHidden());
  }
  // The layout branches only react to their events, so these still reach the widget as usual.
  return QWidget::eventFilter(watched, event);
}

} // namespace orv
