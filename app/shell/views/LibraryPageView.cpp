/*
 * Shows the note library: a header, a scrolling list of cards and, for an open note, its detail
 * view in place of the list. All are drawn from env_.state and env_.appState; an action changes
 * that state and then calls changed(), which also tells the owner, or refresh() alone. refresh()
 * settles the detail view first, then the header, then updateList(), which computes card
 * positions, and updateVisibleRows(), which keeps cards only near the visible part. Scrolling and
 * the age timer enter at updateVisibleRows() directly and rely on the positions from the last
 * updateList(). Widgets that may still be handling a click are removed with deleteLater().
 */
#include "app/shell/views/LibraryPageView.h"

#include "app/design/views/AppearanceFollower.h"
#include "app/design/views/QtTokens.h"
#include "platform/hotkeys/HotkeyNames.h"

#include "app/dictation/take/views/NoteSourceAppIcon.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/notes/NoteStarsManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NoteDetailView.h"
#include "app/shell/views/ContainerServices.h"
#include "app/shell/views/LibraryAccessibility.h"
#include "app/shell/views/LibraryNoteRow.h"
#include "app/shell/views/LibrarySymbol.h"
#include "app/state/AppState.h"
#include "app/state/LibraryDeletion.h"
#include "platform/paste/Pasteboard.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <utility>

namespace orv {
namespace {

const PaletteColor kPageCardFill{QColor::fromRgbF(0.945, 0.953, 0.937),
                                 QColor::fromRgbF(0.102, 0.102, 0.102)};
const QColor kPageRed("#EF4444");

void pageSymbol(QPainter& p, std::string_view name, const QRectF& box, const QColor& c) {
  LibrarySymbol::draw(p, name, box, box.height(), QFont::Normal, c);
}

QColor pageColour(const QWidget& w, const PaletteColor& c) {
  return c.resolved(AppPalette::isDark(w));
}

// A label whose colour follows a live theme switch.
QLabel* pageLabel(const QString& text, double size, QFont::Weight weight, const PaletteColor& c,
                  QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFont(AppPalette::font(size, weight));
  l->setTextFormat(Qt::PlainText);
  AppearanceFollower::attach(l, [l, c] {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, pageColour(*l, c));
    l->setPalette(p);
  });
  return l;
}

// A plain button drawn by a function, that answers Return as well as Space.
class LibraryPaintedButton : public QAbstractButton {
public:
  using Painter = std::function<void(QPainter&, const LibraryPaintedButton&)>;
  LibraryPaintedButton(QSize size, Painter paint, QWidget* parent)
      : QAbstractButton(parent), size_(size), paint_(std::move(paint)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override { return size_; }
  // The new size reaches the surrounding layout only through updateGeometry().
  void setHint(QSize size) {
    size_ = size;
    updateGeometry();
  }
  // A plain field that the painter reads: changing it on a button already shown takes an update()
  // to become visible.
  bool selected = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paint_(p, *this);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // All three keys click on the press itself. The event is accepted even if the button is
    // disabled, so the key does not go on to a parent widget.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
      if (isEnabled())
        click();
      e->accept();
      return;
    }
    QAbstractButton::keyPressEvent(e);
  }

private:
  QSize size_;
  Painter paint_;
};

// The shared look of the filter chips.
void libraryChipBackground(QPainter& p, const QWidget& w, bool isSelected) {
  QColor accent = pageColour(w, AppPalette::accent);
  // An alpha of 31 out of 255 tints the chip with about 12 percent of the accent.
  QColor fill = isSelected ? QColor(accent.red(), accent.green(), accent.blue(), 31)
                           : pageColour(w, kPageCardFill);
  const double width = isSelected ? 1.5 : 0.5;
  // The inset is half the pen's width, 0.75 when selected and 0.25 otherwise, which keeps the
  // whole border inside the widget.
  const QRectF box = QRectF(w.rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
  p.setBrush(fill);
  p.setPen(QPen(isSelected ? accent : pageColour(w, AppPalette::cardBorder), width));
  p.drawRoundedRect(box, 10, 10);
}

void libraryChipText(QPainter& p, const QWidget& w, const QRectF& box, const QString& text,
                     double size, const QColor& c) {
  QFont f = AppPalette::font(size);
  QFontMetricsF m(f);
  // Shrink to three quarters before cutting the end.
  if (m.horizontalAdvance(text) > box.width()) {
    // With a box 80 wide and size 10, a text of 100 shrinks to 10 * 80 / 100 = 8 and fits. A text
    // of 160 would need 5, is held at 7.5, and loses its end to the ellipsis below.
    f = AppPalette::font(std::max(size * 0.75, size * box.width() / m.horizontalAdvance(text)));
    m = QFontMetricsF(f);
  }
  p.setFont(f);
  p.setPen(c);
  p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
             m.elidedText(text, Qt::ElideRight, box.width()));
  (void)w;
}

std::string libraryShortTime(WallTime when) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateFormat> fmt(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale::getDefault()));
  if (!fmt)
    return {};
  // ICU takes a date as a double holding milliseconds since the Unix epoch.
  const double ms = std::chrono::duration<double, std::milli>(when.time_since_epoch()).count();
  icu::UnicodeString out;
  fmt->format(ms, out);
  std::string text;
  out.toUTF8String(text);
  (void)status;
  return text;
}

} // namespace

// ---- RefreshNotesButton ----

RefreshNotesButton::RefreshNotesButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setText("Refresh");
  setAccessibleName("Refresh notes");
  setFixedSize(sizeHint());
}

QSize RefreshNotesButton::sizeHint() const {
  QFontMetrics m(AppPalette::font(11, QFont::Medium));
  // The terms are left padding, icon, gap, text and right padding. A text of 40 gives 82 and is
  // raised to 92; a text of 60 gives 102.
  return {std::max(92, 12 + 12 + 6 + m.horizontalAdvance("Refresh") + 12), 36};
}

void RefreshNotesButton::setRefreshing(bool refreshing) {
  // Every header update calls this, so an unchanged value has to leave the animation and its phase
  // alone.
  if (refreshing == refreshing_)
    return;
  refreshing_ = refreshing;
  // Disabling the button also stops the keyboard shortcut, which tests isEnabled().
  setEnabled(!refreshing);
  setAccessibleName(refreshing ? "Refreshing notes" : "Refresh notes");
  // The timer lives only as long as the refresh does, so an idle button causes no repaints. A
  // timer_ of 0 means that none is running.
  if (refreshing && !timer_)
    timer_ = startTimer(16);
  if (!refreshing && timer_) {
    killTimer(timer_);
    timer_ = 0;
  }
  update();
}

void RefreshNotesButton::timerEvent(QTimerEvent*) {
  // Ninety steps of 16 ms make one sweep of the bar last about 1.4 seconds.
  phase_ = (phase_ + 1) % 90;
  update();
}

void RefreshNotesButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
    if (isEnabled())
      click();
    e->accept();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

void RefreshNotesButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(pageColour(*this, kPageCardFill));
  p.drawRoundedRect(rect(), 10, 10);
  if (refreshing_) {
    // The moving bar over the hidden label.
    const QRectF track(12, height() / 2.0 - 1.5, width() - 24, 3);
    p.setBrush(pageColour(*this, kPageCardFill).darker(110));
    p.drawRoundedRect(track, 1.5, 1.5);
    const double part = track.width() * 0.35;
    // The phase runs from 0 to 89, so the bar starts at the track's left end and finishes flush
    // with its right end. In a button 92 wide the track is 68 and the bar 23.8, and x goes from 12
    // to 56.2.
    const double x = track.left() + (track.width() - part) * (phase_ / 89.0);
    p.setBrush(pageColour(*this, AppPalette::accent));
    p.drawRoundedRect(QRectF(x, track.top(), part, 3), 1.5, 1.5);
    return;
  }
  const QColor text = pageColour(*this, AppPalette::textPrimary);
  const QFont f = AppPalette::font(11, QFont::Medium);
  const int textWidth = QFontMetrics(f).horizontalAdvance("Refresh");
  const double total = 12 + 6 + textWidth;
  // Icon, gap and text are centred as one block: with a width of 92 and a text of 40 the block is
  // 58, so the icon starts at 17 and the text at 35.
  const double left = (width() - total) / 2;
  pageSymbol(p, "arrow.clockwise", QRectF(left, height() / 2.0 - 6, 12, 12), text);
  p.setFont(f);
  p.setPen(text);
  p.drawText(QRectF(left + 18, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
             "Refresh");
}

// ---- LibraryPageView ----

LibraryPageView::LibraryPageView(Environment env, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
  setObjectName("libraryPage");
  // Installed before the first chip or card is made, so that their accessible interfaces come from
  // this factory.
  LibraryAccessibility::install();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  buildHeader(outer);

  listArea_ = new QScrollArea(this);
  listArea_->setObjectName("notesList");
  listArea_->setFrameShape(QFrame::NoFrame);
  // updateList() sets the canvas size from the computed card heights, so the scroll area must not
  // stretch the canvas itself.
  listArea_->setWidgetResizable(false);
  listArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // This colours the set-aside area as well, which buildHeader() has to have made by now.
  applyListPalette();
  listCanvas_ = new QWidget;
  listCanvas_->setAutoFillBackground(false);
  listArea_->setWidget(listCanvas_);
  // The viewport can change its width without the page being resized, for instance when a scroll
  // bar appears, so its resizes are watched in eventFilter().
  listArea_->viewport()->installEventFilter(this);
  connect(listArea_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { updateVisibleRows(); });
  outer->addWidget(listArea_, 1);

  // The empty state lives on the list's canvas.
  empty_ = new QWidget(listCanvas_);
  empty_->setObjectName("emptyLibraryState");
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setSpacing(16);
  emptyColumn->addStretch(1);
  auto* symbol = new QLabel(empty_);
  symbol->setFixedSize(48, 48);
  AppearanceFollower::attach(symbol, [symbol] {
    // The pixmap has the screen's real pixels but is painted in 48 by 48 coordinates: at a ratio
    // of 2 it is 96 by 96 and stays sharp.
    QPixmap pm(48 * symbol->devicePixelRatioF(), 48 * symbol->devicePixelRatioF());
    pm.setDevicePixelRatio(symbol->devicePixelRatioF());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    pageSymbol(p, "doc.text", QRectF(4, 4, 40, 40), pageColour(*symbol, AppPalette::textTertiary));
    symbol->setPixmap(pm);
  });
  emptyColumn->addWidget(symbol, 0, Qt::AlignHCenter);
  emptyTitle_ = pageLabel({}, 18, QFont::DemiBold, AppPalette::textSecondary, empty_);
  emptyColumn->addWidget(emptyTitle_, 0, Qt::AlignHCenter);
  emptyMessage_ = pageLabel({}, 14, QFont::Normal, AppPalette::textTertiary, empty_);
  emptyMessage_->setWordWrap(true);
  emptyMessage_->setAlignment(Qt::AlignHCenter);
  emptyMessage_->setFixedWidth(300);
  emptyColumn->addWidget(emptyMessage_, 0, Qt::AlignHCenter);
  emptyColumn->addStretch(1);

  // The whole window's key: the page is shown by Ctrl+3 or its sidebar row with the focus
  // left there. Qt matches only a visible page, so a hidden one never competes.
  auto* shortcut = new QShortcut(QKeySequence("Ctrl+Shift+R"), this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] {
    // The shortcut follows the button: it does nothing during a refresh, nor while an open note
    // hides the header.
    if (refreshButton_->isEnabled() && refreshButton_->isVisible())
      startRefresh();
  });
  // Comes before the timer is set, since laying out the cards determines whether one of them
  // counts seconds and thereby the first interval.
  refresh();
  scheduleAgeTick();
}

LibraryPageView::~LibraryPageView() {
  // The callback holds a pointer to this page, so it must not run after the page is gone.
  ageTick_.cancel();
}

// "2 minutes ago" stays true while the page is open: the shown cards' ages are read again every
// half minute, and every second while one of them counts seconds (only while the list shows; a
// hidden page is read again when it is shown).
void LibraryPageView::scheduleAgeTick() {
  // Cancelling first keeps a single tick pending, even when updateVisibleRows() reschedules from
  // inside a tick.
  ageTick_.cancel();
  ageTick_ = env_.timers.postAfter(
      seconds(ageCountsSeconds_ ? secondsTickSeconds : ageTickSeconds), [this] {
        if (isVisible() && !detail_)
          updateVisibleRows();
        else
          ageCountsSeconds_ = false; // nothing to keep current until it shows again
        scheduleAgeTick();
      });
}

// Makes every header block once and connects its buttons; what is shown, and with which text, is
// decided by refresh() and the update methods it calls. They use these members without null
// checks, so each block has to be made here even if it starts out hidden.
void LibraryPageView::buildHeader(QVBoxLayout* outer) {
  headerBlock_ = new QWidget(this);
  headerBlock_->setObjectName("libraryHeaderBlock");
  auto* block = new QVBoxLayout(headerBlock_);
  block->setContentsMargins(0, 0, 0, 0);
  block->setSpacing(0);

  // LibraryHeader.
  auto* header = new QWidget(headerBlock_);
  header->setObjectName("LibraryHeader");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(24, 8, 24, 20);
  row->setSpacing(16);
  auto* texts = new QWidget(header);
  texts->setAccessibleName("Library heading");
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  title_ = pageLabel({}, 26, QFont::DemiBold, AppPalette::textPrimary, texts);
  subtitle_ = pageLabel({}, 14, QFont::Normal, AppPalette::textSecondary, texts);
  subtitle_->setWordWrap(true);
  column->addWidget(title_);
  column->addWidget(subtitle_);
  row->addWidget(texts, 1, Qt::AlignTop);
  row->addSpacing(16);
  count_ = pageLabel({}, 11, QFont::Medium, AppPalette::textSecondary, header);
  row->addWidget(count_, 0, Qt::AlignTop | Qt::AlignVCenter);
  refreshButton_ = new RefreshNotesButton(header);
  connect(refreshButton_, &QAbstractButton::clicked, this, [this] { startRefresh(); });
  row->addWidget(refreshButton_, 0, Qt::AlignTop);
  block->addWidget(header);

  // The app filter strip.
  filterBar_ = new QScrollArea(headerBlock_);
  filterBar_->setObjectName("sourceAppFilterBar");
  filterBar_->setAccessibleName("Filter results by app");
  filterBar_->setFrameShape(QFrame::NoFrame);
  filterBar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  filterBar_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  filterBar_->setWidgetResizable(true);
  filterBar_->viewport()->setAutoFillBackground(false);
  // The first seven terms are a chip's height, 84. With 4 for the row's bottom margin and 16 for
  // the strip's own margin below, the strip is 104 high.
  filterBar_->setFixedHeight(8 + 32 + 4 + 14 + 4 + 14 + 8 + 4 + 16);
  filterBar_->setContentsMargins(0, 0, 0, 16);
  block->addWidget(filterBar_);

  // SelectModeToolbar.
  selectToolbar_ = new QWidget(headerBlock_);
  selectToolbar_->setObjectName("SelectModeToolbar");
  auto* tools = new QHBoxLayout(selectToolbar_);
  tools->setContentsMargins(16, 0, 16, 12);
  tools->setSpacing(12);
  // The painter reads selected and text() from the button at each paint, so updateToolbar() only
  // has to set those two and ask for a repaint.
  selectAll_ = new LibraryPaintedButton(
      {110, 24},
      [](QPainter& p, const LibraryPaintedButton& b) {
        const bool all = b.selected;
        const QColor mark = pageColour(b, all ? AppPalette::accent : AppPalette::textTertiary);
        pageSymbol(p, all ? "checkmark.circle.fill" : "circle", QRectF(0, 5, 14, 14), mark);
        p.setFont(AppPalette::font(11));
        p.setPen(pageColour(b, AppPalette::textSecondary));
        p.drawText(QRectF(20, 0, b.width() - 20, b.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   b.text());
      },
      selectToolbar_);
  connect(selectAll_, &QAbstractButton::clicked, this, [this] { toggleSelectAll(); });
  tools->addWidget(selectAll_);
  selectedCount_ = pageLabel({}, 11, QFont::Medium, AppPalette::textSecondary, selectToolbar_);
  tools->addWidget(selectedCount_);
  tools->addStretch(1);
  deleteSelected_ = new LibraryPaintedButton(
      {100, 26},
      [](QPainter& p, const LibraryPaintedButton& b) {
        QColor border = kPageRed;
        border.setAlphaF(0.3);
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(b.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        pageSymbol(p, "trash", QRectF(12, (b.height() - 12) / 2.0, 12, 12), kPageRed);
        p.setFont(AppPalette::font(11));
        p.setPen(kPageRed);
        p.drawText(QRectF(28, 0, b.width() - 40, b.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   b.text());
      },
      selectToolbar_);
  connect(deleteSelected_, &QAbstractButton::clicked, this, [this] {
    // No note is deleted here: the click raises the confirmation flag and lets the owner know
    // through changed().
    env_.state.showDeleteConfirmation = true;
    changed();
  });
  tools->addWidget(deleteSelected_);
  done_ = new LibraryPaintedButton(
      {60, 26},
      [](QPainter& p, const LibraryPaintedButton& b) {
        p.setPen(Qt::NoPen);
        p.setBrush(pageColour(b, AppPalette::accent));
        p.drawRoundedRect(b.rect(), b.height() / 2.0, b.height() / 2.0);
        p.setFont(AppPalette::font(11, QFont::Medium));
        p.setPen(Qt::black);
        p.drawText(b.rect(), Qt::AlignCenter, "Done");
      },
      selectToolbar_);
  done_->setText("Done");
  done_->setAccessibleName("Done");
  done_->setToolTip("Done");
  connect(done_, &QAbstractButton::clicked, this, [this] { exitSelectMode(); });
  tools->addWidget(done_);
  block->addWidget(selectToolbar_);

  // RefreshErrorLine.
  errorLine_ = new QWidget(headerBlock_);
  errorLine_->setObjectName("RefreshErrorLine");
  auto* line = new QHBoxLayout(errorLine_);
  line->setContentsMargins(16, 0, 16, 12);
  line->setSpacing(8);
  auto* mark = new QLabel(errorLine_);
  {
    // Drawn once and not redone on a theme switch, as this red is the same in both themes.
    QPixmap pm(14 * devicePixelRatioF(), 14 * devicePixelRatioF());
    pm.setDevicePixelRatio(devicePixelRatioF());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    pageSymbol(p, "exclamationmark.circle", QRectF(1, 1, 12, 12), kPageRed);
    mark->setPixmap(pm);
  }
  line->addWidget(mark);
  errorText_ = pageLabel({}, 11, QFont::Normal, AppPalette::textSecondary, errorLine_);
  errorText_->setWordWrap(true);
  line->addWidget(errorText_, 1);
  line->addSpacing(8);
  retry_ = new LibraryPaintedButton(
      {40, 20},
      [](QPainter& p, const LibraryPaintedButton& b) {
        p.setFont(AppPalette::font(11));
        QColor c = pageColour(b, AppPalette::accent);
        if (!b.isEnabled())
          c.setAlphaF(0.4);
        p.setPen(c);
        p.drawText(b.rect(), Qt::AlignCenter, "Retry");
      },
      errorLine_);
  retry_->setText("Retry");
  retry_->setAccessibleName("Retry");
  retry_->setToolTip("Retry");
  connect(retry_, &QAbstractButton::clicked, this, [this] { startRefresh(); });
  line->addWidget(retry_);
  block->addWidget(errorLine_);

  // WaitingNotesLine: take notes the backend has not taken yet.
  waitingText_ = pageLabel({}, 11, QFont::Normal, AppPalette::textSecondary, headerBlock_);
  waitingText_->setObjectName("WaitingNotesLine");
  waitingText_->setWordWrap(true);
  // Its text starts where the note cards under it do, 24 in.
  waitingText_->setContentsMargins(24, 0, 24, 12);
  block->addWidget(waitingText_);

  // SetAsideNotesList: take notes the backend refused, each with its reason and two actions. It
  // scrolls on its own beyond a few rows, so that however many there are, the notes under it
  // keep their room.
  setAsideArea_ = new QScrollArea(headerBlock_);
  setAsideArea_->setObjectName("SetAsideNotesArea");
  setAsideArea_->setFrameShape(QFrame::NoFrame);
  setAsideArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAsideArea_->setWidgetResizable(true);
  // Made without a parent; setWidget() below hands it over to the scroll area, which then owns it.
  setAsideList_ = new QWidget;
  setAsideList_->setObjectName("SetAsideNotesList");
  setAsideList_->setAutoFillBackground(false);
  auto* asideColumn = new QVBoxLayout(setAsideList_);
  asideColumn->setContentsMargins(24, 0, 24, 12);
  asideColumn->setSpacing(8);
  setAsideArea_->setWidget(setAsideList_);
  setAsideArea_->setVisible(false);
  block->addWidget(setAsideArea_);

  // EarlierNotesLine: take notes an earlier version left for no known server, with the one
  // button that sends them.
  earlierLine_ = new QWidget(headerBlock_);
  earlierLine_->setObjectName("EarlierNotesLine");
  auto* earlierRow = new QHBoxLayout(earlierLine_);
  earlierRow->setContentsMargins(24, 0, 24, 12);
  earlierRow->setSpacing(8);
  earlierText_ = pageLabel({}, 11, QFont::Normal, AppPalette::textSecondary, earlierLine_);
  earlierText_->setWordWrap(true);
  earlierRow->addWidget(earlierText_, 1);
  sendEarlier_ = new LibraryPaintedButton(
      {40, 20},
      [](QPainter& p, const LibraryPaintedButton& b) {
        p.setFont(AppPalette::font(11));
        p.setPen(pageColour(b, AppPalette::accent));
        p.drawText(b.rect(), Qt::AlignCenter, b.text());
      },
      earlierLine_);
  sendEarlier_->setObjectName("SendEarlierNotes");
  connect(sendEarlier_, &QAbstractButton::clicked, this, [this] {
    if (env_.sendEarlierNotes)
      env_.sendEarlierNotes();
  });
  earlierRow->addWidget(sendEarlier_);
  earlierLine_->setVisible(false);
  block->addWidget(earlierLine_);

  outer->addWidget(headerBlock_);
}

// The last step of an action that changed the shared state: the owner hears of it first, then the
// page redraws itself from whatever the state holds by then.
void LibraryPageView::changed() {
  if (env_.stateChanged)
    env_.stateChanged();
  refresh();
}

void LibraryPageView::startRefresh() {
  // The button, the Retry link and the shortcut all come through here, so this one test keeps a
  // second refresh from starting while the first still runs.
  if (env_.state.isRefreshing)
    return;
  if (env_.refreshNotes)
    env_.refreshNotes();
  // Redraws at once, so that a state change made by the callback, such as the refreshing flag,
  // shows without waiting for the result.
  refresh();
}

std::string LibraryPageView::refreshHelpText() const {
  if (!env_.state.lastRefreshedAt)
    return "Refresh notes (Ctrl+Shift+R)";
  return "Refresh notes (Ctrl+Shift+R), updated " + libraryShortTime(*env_.state.lastRefreshedAt);
}

// Brings the whole page in line with the state and may be called at any time. First it handles a
// change of page or of the open note since the last call, then it creates or drops the detail
// view, and finally it fills the parts that are going to be visible. Hidden parts are skipped, as
// the refresh() that brings them back fills them again.
void LibraryPageView::refresh() {
  const SidebarItem page = env_.currentPage ? env_.currentPage() : SidebarItem::notes;
  LibraryState& s = env_.state;
  const auto& notes = env_.appState.notes();
  auto openNote = [&]() -> const Note* {
    if (!s.selectedNoteId)
      return nullptr;
    for (const Note& n : notes)
      if (n.id == *s.selectedNoteId)
        return &n;
    return nullptr;
  };

  // Reactions to changes, never to the first values.
  bool reacted = false;
  // On the first call lastPage_ is empty and nothing is closed. Later, switching between the two
  // note pages closes an open note of the other kind: a meeting transcript stays open on the
  // meeting page only, any other note on the notes page only. Other pages leave the selection as
  // it is.
  if (lastPage_ && page != *lastPage_ &&
      (page == SidebarItem::notes || page == SidebarItem::meetingNotes)) {
    if (const Note* open = openNote()) {
      const bool fits = open->isMeetingTranscript() == (page == SidebarItem::meetingNotes);
      if (!fits) {
        s.selectedNoteId.reset();
        reacted = true;
      }
    }
  }
  lastPage_ = page;
  // Compared after the page switch above may have closed the note, so that the follow-up tabs are
  // cleared in this same pass.
  if (lastSelectedNoteId_ && !s.selectedNoteId)
    env_.followUpTabs.setNote(std::nullopt, "");
  lastSelectedNoteId_ = s.selectedNoteId;
  // The owner is called directly, because changed() would enter refresh() again. lastPage_ and
  // lastSelectedNoteId_ are stored by now, so a refresh() started by the owner does not react to
  // the same change twice.
  if (reacted && env_.stateChanged)
    env_.stateChanged();

  // Must precede the visibility tests below, which depend on whether detail_ exists.
  updateDetail();
  // A search shows its results over an open note, which comes back once the search is cleared.
  const bool searching = isSearching();
  if (detail_)
    detail_->setVisible(!searching);
  const bool noteOpen = detail_ != nullptr && !searching;
  headerBlock_->setVisible(!s.selectedNoteId || searching);
  listArea_->setVisible(!noteOpen);
  if (!s.selectedNoteId || searching) {
    updateHeader();
    updateFilterBar();
    updateToolbar();
    errorLine_->setVisible(s.refreshError.has_value());
    errorText_->setText(QString::fromStdString(s.refreshError.value_or("")));
    waitingText_->setVisible(s.waitingNotes.has_value());
    waitingText_->setText(QString::fromStdString(s.waitingNotes.value_or("")));
    updateSetAsideList();
    updateEarlierNotes();
    retry_->setEnabled(!s.isRefreshing);
  }
  // Behind an open note the list is hidden and is not laid out; closing the note leads back here
  // with the current notes.
  if (!noteOpen)
    updateList();
}

namespace {

QAbstractButton* textButton(const QString& label, QWidget* parent) {
  // The 12 are padding, 6 on each side of the centred text: a label 50 wide gives a button of 62.
  const int width = QFontMetrics(AppPalette::font(11)).horizontalAdvance(label) + 12;
  auto* button = new LibraryPaintedButton(
      {width, 20},
      [label](QPainter& p, const LibraryPaintedButton& b) {
        p.setFont(AppPalette::font(11));
        p.setPen(pageColour(b, AppPalette::accent));
        p.drawText(b.rect(), Qt::AlignCenter, label);
      },
      parent);
  button->setText(label);
  button->setAccessibleName(label);
  return button;
}

} // namespace

void LibraryPageView::updateEarlierNotes() {
  const LibraryState& s = env_.state;
  earlierLine_->setVisible(s.earlierNotes.has_value());
  if (!s.earlierNotes)
    return;
  earlierText_->setText(QString::fromStdString(*s.earlierNotes));
  const QString label = QString::fromStdString(s.sendEarlierLabel);
  // Touched only if the wording changed, so an ordinary refresh neither measures the text nor
  // disturbs the layout.
  if (sendEarlier_->text() != label) {
    sendEarlier_->setText(label);
    sendEarlier_->setAccessibleName(label);
    static_cast<LibraryPaintedButton*>(sendEarlier_)
        ->setHint({QFontMetrics(AppPalette::font(11)).horizontalAdvance(label) + 12, 20});
  }
}

// Only the rows of notes that came or went change, so a redraw never takes a button from under
// a click: a row whose note is still listed, in the same order against the other kept rows,
// stays.
void LibraryPageView::updateSetAsideList() {
  const auto& notes = env_.state.setAsideNotes;
  setAsideArea_->setVisible(!notes.empty());
  // The usual case in a refresh: nothing came or went, so the rows are left alone, including any
  // still waiting to be made.
  if (notes == setAsideShown_)
    return;
  const auto& shown = setAsideShown_;
  // Maps a note's key to its old position, for notes whose row has been made. A note still waiting
  // for its row is treated as new, and of two equal keys the later position counts.
  std::map<std::string, size_t> shownAt;
  for (size_t i = 0; i < shown.size(); ++i)
    if (setAsideRows_[i])
      shownAt[shown[i].key] = i;
  std::vector<bool> kept(shown.size(), false);
  std::vector<QWidget*> rows(notes.size(), nullptr);
  std::optional<size_t> lastKept;
  for (size_t j = 0; j < notes.size(); ++j) {
    auto it = shownAt.find(notes[j].key);
    // An old row is reused if its note is unchanged and its old position lies after that of the
    // last kept row. Going from A, B, C, D to B, A, D keeps B (1), rebuilds A because 0 is not
    // beyond 1, and keeps D (3). The kept rows therefore already stand in the right order in the
    // layout and need no moving.
    if (it == shownAt.end() || (lastKept && it->second <= *lastKept) ||
        shown[it->second] != notes[j])
      continue;
    rows[j] = setAsideRows_[it->second];
    kept[it->second] = true;
    lastKept = it->second;
  }
  // A row's place in the layout: the rows made before it (some may still wait to be made).
  std::vector<int> placeOf(shown.size(), 0);
  // Old position and layout position differ while rows are missing: if rows 0, 1 and 3 are made
  // and 2 is still waiting, row 3 sits at place 2.
  for (size_t i = 1; i < shown.size(); ++i)
    placeOf[i] = placeOf[i - 1] + (setAsideRows_[i - 1] != nullptr);
  auto* column = static_cast<QVBoxLayout*>(setAsideList_->layout());
  // Runs from the last row to the first, so that taking one out does not shift the places of those
  // still to be visited.
  for (size_t i = shown.size(); i-- > 0;)
    if (setAsideRows_[i] && !kept[i]) {
      // This frees the layout's item, not the widget. The row itself is hidden at once and deleted
      // later, since its own button may be the one whose click led here.
      delete column->takeAt(placeOf[i]);
      setAsideRows_[i]->hide();
      setAsideRows_[i]->deleteLater();
    }
  setAsideRows_ = std::move(rows);
  setAsideShown_ = notes;
  // Counting starts again at the top; the kept rows are stepped over, and the gaps between them
  // are filled.
  setAsideMade_ = 0;
  makeSetAsideRows();
}

// The missing rows, a few dozen at a time, each batch on a turn of the event loop of its own, so
// that a list of thousands never holds the window (a request to show it) for long.
void LibraryPageView::makeSetAsideRows() {
  // Only rows actually made count towards the batch. Out of 150 new notes 64 are made at once, 64
  // on the next turn and 22 on the third.
  constexpr size_t rowsATurn = 64;
  auto* column = static_cast<QVBoxLayout*>(setAsideList_->layout());
  size_t made = 0;
  for (; setAsideMade_ < setAsideRows_.size() && made < rowsATurn; ++setAsideMade_) {
    if (setAsideRows_[setAsideMade_])
      continue;
    // Every row before this one is made: this is its place.
    setAsideRows_[setAsideMade_] = setAsideRow(setAsideShown_[setAsideMade_]);
    column->insertWidget(int(setAsideMade_), setAsideRows_[setAsideMade_]);
    ++made;
  }
  // As tall as its rows, up to its most; beyond that they scroll.
  setAsideArea_->setFixedHeight(
      std::min(setAsideList_->layout()->sizeHint().height(), setAsideAreaHeight));
  // The flag keeps one continuation pending. If the list changes in the meantime, that turn simply
  // goes on with the new list from wherever setAsideMade_ stands.
  if (setAsideMade_ < setAsideRows_.size() && !setAsideTurnSet_) {
    setAsideTurnSet_ = true;
    QTimer::singleShot(0, this, [this] {
      setAsideTurnSet_ = false;
      makeSetAsideRows();
    });
  }
}

QWidget* LibraryPageView::setAsideRow(const SetAsideTakeNote& note) {
  auto* row = new QWidget(setAsideList_);
  row->setObjectName("SetAsideNoteRow");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  auto* words = new QVBoxLayout;
  words->setSpacing(2);
  auto* title = pageLabel(QString::fromStdString(note.title), 12, QFont::DemiBold,
                          AppPalette::textPrimary, row);
  title->setWordWrap(true);
  words->addWidget(title);
  auto* why = pageLabel(QString::fromStdString("Not saved to Notes: " + note.reason), 11,
                        QFont::Normal, AppPalette::textSecondary, row);
  why->setWordWrap(true);
  words->addWidget(why);
  line->addLayout(words, 1);
  auto* again = textButton("Try again", row);
  // The key, and below it the text, are copied into the handlers, because the state's list may
  // have been replaced by the time of the click.
  connect(again, &QAbstractButton::clicked, this, [this, key = note.key] {
    if (env_.retrySetAsideNote)
      env_.retrySetAsideNote(key);
  });
  line->addWidget(again, 0, Qt::AlignTop);
  auto* copy = textButton("Copy text", row);
  connect(copy, &QAbstractButton::clicked, this,
          [this, text = note.text] { env_.pasteboard.setString(text); });
  line->addWidget(copy, 0, Qt::AlignTop);
  return row;
}

void LibraryPageView::updateHeader() {
  const SidebarItem page = env_.currentPage ? env_.currentPage() : SidebarItem::notes;
  const auto& notes = env_.appState.notes();
  const LibraryState& s = env_.state;
  const QString title = QString::fromStdString(LibraryRules::libraryTitle(s, page));
  const QString subtitle = QString::fromStdString(LibraryRules::librarySubtitle(notes, s, page));
  title_->setText(title);
  subtitle_->setText(subtitle);
  title_->parentWidget()->setAccessibleName(title + ", " + subtitle);
  count_->setText(QString::fromStdString(LibraryRules::resultsCountText(notes, s, page)));
  refreshButton_->setRefreshing(s.isRefreshing);
  const QString help = QString::fromStdString(refreshHelpText());
  refreshButton_->setToolTip(help);
  fitCount();
}

void LibraryPageView::fitCount() {
  // The count goes first when the header is too narrow for both.
  const int needed = 24 + std::max(title_->sizeHint().width(), 240) + 16 +
                     count_->sizeHint().width() + 12 + refreshButton_->width() + 24;
  // With a title of 200 (counted as 240), a count of 60 and a button of 92, the sum is 24 + 240 +
  // 16 + 60 + 12 + 92 + 24 = 468: at 467 the count is hidden. It is tested again on every resize
  // and whenever the texts change.
  count_->setVisible(width() >= needed);
}

void LibraryPageView::updateFilterBar() {
  const LibraryState& s = env_.state;
  const auto groups = LibraryRules::sourceAppGroups(env_.appState.notes());
  const bool shown = LibraryRules::isSearchActive(s) && !groups.empty();
  filterBar_->setVisible(shown);
  if (!shown)
    return;
  // The row of chips is built anew at every refresh that shows the strip, as the groups, their
  // counts and the selection may all differ. The old row stays in place until the new one is
  // complete, so its focus can still be read.
  auto* row = new QWidget;
  row->setAutoFillBackground(false);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(24, 0, 24, 4);
  layout->setSpacing(8);
  const QSize chipSize(88, 8 + 32 + 4 + 14 + 4 + 14 + 8);

  const bool allSelected = !s.selectedSourceAppId;
  // Each chip counts the notes the search text matches, as the results count does.
  const SearchMatchCounts matches = LibraryRules::searchMatchCounts(env_.appState.notes(), s);
  const int total = matches.all;
  auto* all = new LibraryPaintedButton(
      chipSize,
      [](QPainter& p, const LibraryPaintedButton& b) {
        libraryChipBackground(p, b, b.selected);
        pageSymbol(p, "square.grid.2x2", QRectF((b.width() - 20) / 2.0, 8 + 6, 20, 20),
                   pageColour(b, b.selected ? AppPalette::accent : AppPalette::textSecondary));
        libraryChipText(p, b, QRectF(4, 8 + 32 + 4, b.width() - 8, 14), "All", 10,
                        pageColour(b, AppPalette::textPrimary));
      },
      row);
  // Set even when false: the accessibility factory recognises a chip by having this property at
  // all.
  all->setProperty(LibraryAccessibility::selectedProperty, allSelected);
  all->setObjectName("allAppsFilterButton");
  all->selected = allSelected;
  all->setFixedSize(chipSize);
  all->setToolTip("Every app");
  all->setAccessibleName(
      QString::fromStdString("All apps, " + LibraryRules::counted(size_t(total), "note")));
  all->setAccessibleDescription(allSelected ? "Selected" : "");
  connect(all, &QAbstractButton::clicked, this, [this] {
    // With no app chosen, All is already in effect, and the click causes neither a notification
    // nor a rebuild.
    if (!env_.state.selectedSourceAppId)
      return;
    env_.state.selectedSourceAppId.reset();
    changed();
  });
  layout->addWidget(all);

  const std::vector<std::string> names = LibraryRules::distinctAppNames(groups);
  for (size_t i = 0; i < groups.size(); ++i) {
    const SourceAppGroup& group = groups[i];
    const bool selected = s.selectedSourceAppId == group.id;
    // The painter runs long after this method has returned, so it takes its own copies of the
    // note, the name and the count.
    const Note sample = group.sample;
    const QString name = QString::fromStdString(names[i]);
    const int count = matches.of(group.id);
    auto* chip = new LibraryPaintedButton(
        chipSize,
        [sample, name, count](QPainter& p, const LibraryPaintedButton& b) {
          libraryChipBackground(p, b, b.selected);
          NoteSourceAppIcon{sample, 32, std::nullopt}.paint(
              p, QRectF((b.width() - 32) / 2.0, 8, 32, 32), AppPalette::isDark(b));
          libraryChipText(p, b, QRectF(4, 8 + 32 + 4, b.width() - 8, 14), name, 10,
                          pageColour(b, AppPalette::textPrimary));
          libraryChipText(p, b, QRectF(4, 8 + 32 + 4 + 14 + 4, b.width() - 8, 14),
                          QString::number(count), 10, pageColour(b, AppPalette::textTertiary));
        },
        row);
    chip->setProperty(LibraryAccessibility::selectedProperty, selected);
    chip->setObjectName("sourceAppFilterButton");
    chip->selected = selected;
    chip->setFixedSize(chipSize);
    chip->setToolTip("Notes dictated into " + name);
    chip->setAccessibleName(name + ", " +
                            QString::fromStdString(LibraryRules::counted(count, "note")));
    chip->setAccessibleDescription(selected ? "Selected" : "");
    connect(chip, &QAbstractButton::clicked, this, [this, id = group.id] {
      // A second click on the chosen chip drops the filter again, like a click on All.
      if (env_.state.selectedSourceAppId == id)
        env_.state.selectedSourceAppId.reset();
      else
        env_.state.selectedSourceAppId = id;
      changed();
    });
    layout->addWidget(chip);
  }
  layout->addStretch(1);
  // Keep keyboard focus on the chip that had it across the rebuild.
  int focused = -1;
  // Focus is remembered by position, where 0 is the All chip, and has to be read before the old
  // row is taken out. If the new row is shorter than that position, no chip gets the focus.
  const auto old = filterChips();
  for (size_t i = 0; i < old.size(); ++i)
    if (old[i]->hasFocus())
      focused = static_cast<int>(i);
  // The chip that was clicked may still be handling its event: delete the old row later.
  if (QWidget* old = filterBar_->takeWidget())
    old->deleteLater();
  filterBar_->setWidget(row);
  if (focused >= 0) {
    const auto fresh = filterChips();
    if (focused < static_cast<int>(fresh.size()))
      fresh[focused]->setFocus();
  }
}

std::vector<QAbstractButton*> LibraryPageView::filterChips() const {
  std::vector<QAbstractButton*> out;
  if (!filterBar_->widget())
    return out;
  // Qt lists direct children in the order they were created, which is the order updateFilterBar()
  // added them to the row; the positions used for restoring focus depend on that.
  for (auto* b : filterBar_->widget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    out.push_back(b);
  return out;
}

void LibraryPageView::updateToolbar() {
  LibraryState& s = env_.state;
  selectToolbar_->setVisible(s.isSelectMode);
  if (!s.isSelectMode)
    return;
  const SidebarItem page = env_.currentPage ? env_.currentPage() : SidebarItem::notes;
  const size_t visible = LibraryRules::visibleNoteIndices(env_.appState.notes(), s, page).size();
  // The number of selected notes is compared with the number of visible ones, the same test as in
  // toggleSelectAll(), so the label matches what the click will do.
  const bool all = s.selectedNoteIds.size() == visible;
  auto* toggle = static_cast<LibraryPaintedButton*>(selectAll_);
  toggle->selected = all;
  toggle->setText(all ? "Deselect All" : "Select All");
  toggle->setAccessibleName(toggle->text());
  toggle->setToolTip(toggle->text());
  toggle->update();
  const size_t n = s.selectedNoteIds.size();
  selectedCount_->setVisible(n > 0);
  selectedCount_->setText(QString("%1 selected").arg(n));
  deleteSelected_->setVisible(n > 0);
  deleteSelected_->setText(QString("Delete (%1)").arg(n));
  deleteSelected_->setAccessibleName(deleteSelected_->text());
  deleteSelected_->setToolTip(deleteSelected_->text());
  // The painter starts the text at 28 and gives it the width less 40. A text of 60 makes the
  // button 102 wide and leaves 62 to draw in.
  static_cast<LibraryPaintedButton*>(deleteSelected_)
      ->setHint(
          {28 + QFontMetrics(AppPalette::font(11)).horizontalAdvance(deleteSelected_->text()) + 14,
           26});
}

void LibraryPageView::toggleSelectAll() {
  LibraryState& s = env_.state;
  const SidebarItem page = env_.currentPage ? env_.currentPage() : SidebarItem::notes;
  const auto& notes = env_.appState.notes();
  const auto visible = LibraryRules::visibleNoteIndices(notes, s, page);
  if (s.selectedNoteIds.size() == visible.size()) {
    s.selectedNoteIds.clear();
  } else {
    // Cleared first so that the selection becomes exactly the visible notes, without ids picked
    // under an earlier search or page.
    s.selectedNoteIds.clear();
    for (size_t i : visible)
      s.selectedNoteIds.insert(notes[i].id);
  }
  changed();
}

void LibraryPageView::exitSelectMode() {
  env_.state.isSelectMode = false;
  // The ids go too, so the next select mode does not begin with old choices.
  env_.state.selectedNoteIds.clear();
  changed();
}

void LibraryPageView::enterSelectMode(const Note& note) {
  env_.state.isSelectMode = true;
  // The note that was pressed, or whose menu was used, is selected from the start.
  env_.state.selectedNoteIds.insert(note.id);
  changed();
}

void LibraryPageView::copyNoteText(const Note& note) {
  env_.pasteboard.setString(LibraryRules::noteText(note));
}

void LibraryPageView::openNote(const Note& note) {
  LibraryRules::openNote(note, env_.state, env_.appState);
  changed();
}

// Makes detail_ match the selected note: none if nothing is selected or its id is not among the
// loaded notes, the existing view if it already shows that id, and otherwise a new one. Old views
// are hidden now and deleted later, because the call often comes from the view's own back button
// through onBack.
void LibraryPageView::updateDetail() {
  const LibraryState& s = env_.state;
  const Note* open = nullptr;
  if (s.selectedNoteId)
    for (const Note& n : env_.appState.notes())
      if (n.id == *s.selectedNoteId) {
        open = &n;
        break;
      }
  if (!open) {
    if (detail_) {
      detail_->hide();
      detail_->deleteLater();
      detail_ = nullptr;
    }
    detailNoteId_.reset();
    return;
  }
  // Compared by id alone, so a reload of the notes does not tear down the view somebody is working
  // in.
  if (detail_ && detailNoteId_ == open->id)
    return;
  if (detail_) {
    detail_->hide();
    detail_->deleteLater();
  }
  auto onBack = [this] {
    env_.state.selectedNoteId.reset();
    changed();
  };
  QWidget* view = nullptr;
  // The environment may supply its own way to make the view; it receives the same back action and
  // this page as the parent.
  if (env_.makeDetail) {
    view = env_.makeDetail(*open, onBack, this);
  } else {
    static std::unique_ptr<NoteLeaveSaves> ownSaves;
    NoteLeaveSaves* saves = env_.leaveSaves;
    if (!saves) {
      if (!ownSaves)
        ownSaves = NoteDetailView::makeLeaveSaves(ContainerServices::noteScreen(), env_.appState,
                                                  window());
      saves = ownSaves.get();
    }
    view = NoteDetailView::create(*open, onBack, ContainerServices::noteScreen(), env_.appState,
                                  env_.followUpTabs, *saves, this)
               .release();
    view->setObjectName("noteDetail");
  }
  detail_ = view;
  detailNoteId_ = open->id;
  if (view) {
    static_cast<QVBoxLayout*>(layout())->addWidget(view, 1);
    view->show();
  }
}

void LibraryPageView::updateEmptyState(bool hasQuery) {
  const SidebarItem page = env_.appState.selectedSidebarItem();
  const auto& failure = env_.appState.accountLoadFailure();
  // An active search takes precedence over the account failure: with a query the text says that
  // nothing matched.
  if (failure && !hasQuery) {
    // The account could not be loaded: saying "No notes yet" would be untrue.
    emptyTitle_->setText(QString::fromStdString(failure->title()));
    emptyMessage_->setText(QString::fromStdString(failure->message()));
  } else if (hasQuery) {
    emptyTitle_->setText("No matching notes");
    emptyMessage_->setText("Try a different search or clear the search field.");
  } else if (page == SidebarItem::meetingNotes) {
    emptyTitle_->setText("No meeting notes yet");
    emptyMessage_->setText(QString("Record a meeting with %1 + M, or from the Recording menu, "
                                   "and the transcript lands here.")
                               .arg(dictationKeyName()));
  } else {
    emptyTitle_->setText("No notes yet");
    emptyMessage_->setText(QString("Hold %1 in any app and speak to dictate your first note.")
                               .arg(dictationKeyName()));
  }
  // The empty state is placed by hand: the wrapped message takes the lines it needs.
  emptyMessage_->setFixedHeight(emptyMessage_->heightForWidth(emptyMessage_->width()));
}

void LibraryPageView::applyListPalette() {
  // The lists lie on the page's own background.
  QPalette page = listArea_->palette();
  page.setColor(QPalette::Window, pageColour(*this, AppPalette::pageBackground));
  page.setColor(QPalette::Base, pageColour(*this, AppPalette::pageBackground));
  // The viewport needs the palette as well, along with filling its own background, because the
  // canvas and the set-aside list on top of it are transparent.
  for (QScrollArea* area : {listArea_, setAsideArea_}) {
    area->setPalette(page);
    area->viewport()->setPalette(page);
    area->viewport()->setAutoFillBackground(true);
  }
}

void LibraryPageView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Palette events can arrive while the page is still being built, before there is a list to
  // recolour.
  if ((event->type() != QEvent::ApplicationPaletteChange &&
       event->type() != QEvent::PaletteChange) ||
      !listArea_)
    return;
  // A theme change: the list's background and the cards take the new colours.
  applyListPalette();
  // The cards resolved their label colours when they were made, so they are thrown away here and
  // updateList() makes those near the view again.
  for (auto& [id, row] : rows_)
    row->deleteLater();
  rows_.clear();
  updateList();
  update();
}

// Computes where each visible note's card belongs, without creating any card. visible_ holds
// indices into the loaded notes and rowTops_ the matching tops, so both have to be rebuilt
// whenever the notes, the filter or the page change.
void LibraryPageView::updateList() {
  const SidebarItem page = env_.currentPage ? env_.currentPage() : SidebarItem::notes;
  const auto& notes = env_.appState.notes();
  visible_ = LibraryRules::visibleNoteIndices(notes, env_.state, page);
  const int viewportWidth = listArea_->viewport()->width();
  const int width = std::max(0, viewportWidth);
  rowTops_.clear();
  // The first card starts at 24, with 12 between cards. Heights of 196 and 166 give tops of 24 and
  // 232 and a final y of 410; the canvas below then takes 410 - 12 + 24 + 64 = 486.
  int y = 24;
  for (size_t i : visible_) {
    rowTops_.push_back(y);
    y += LibraryNoteRow::heightFor(notes[i]) + 12;
  }
  if (visible_.empty()) {
    for (auto& [id, row] : rows_)
      row->deleteLater();
    rows_.clear();
    updateEmptyState(LibraryRules::hasSearchQuery(env_.state));
    // The empty state is at least 250 high. In a viewport of 600 it gets 552, and the canvas, with
    // its margins and the 64 at the bottom, 664.
    const int h = std::max(250, listArea_->viewport()->height() - 48);
    listCanvas_->resize(width, h + 48 + 64);
    empty_->setGeometry(24, 24, std::max(0, width - 48), h);
    empty_->show();
    return;
  }
  empty_->hide();
  listCanvas_->resize(width, y - 12 + 24 + 64);
  updateVisibleRows();
}

// Null for a note that is listed but too far from the visible part to have a card at the moment.
LibraryNoteRow* LibraryPageView::row(int64_t noteId) const {
  auto it = rows_.find(noteId);
  return it == rows_.end() ? nullptr : it->second;
}

QString LibraryPageView::dictationKeyName() const {
  return QString::fromStdString(HotkeyNames(env_.appState.settings()).fn());
}

// A chosen app counts as a search of its own, even with an empty search text, so it too brings the
// list up over an open note.
bool LibraryPageView::isSearching() const {
  return LibraryRules::hasSearchQuery(env_.state) || env_.state.selectedSourceAppId.has_value();
}

// Creates, reuses and removes cards so that they exist only near the visible part. It runs on
// scrolling, on the age timer and after each layout. Cards carried over move from rows_ to kept;
// whatever is left in rows_ at the end has scrolled away, changed or lost its note, and goes.
void LibraryPageView::updateVisibleRows() {
  if (visible_.empty() || (env_.state.selectedNoteId.has_value() && detail_ && !isSearching())) {
    ageCountsSeconds_ = false;
    return;
  }
  const LibraryState& s = env_.state;
  const int top = listArea_->verticalScrollBar()->value();
  // Scrolled to 1000 in a viewport 700 high, the range is 1000 to 1700, and with the margin cards
  // touching 600 to 2100 exist. A viewport lower than 600, as before the first layout, is counted
  // as 600.
  const int bottom = top + std::max(listArea_->viewport()->height(), 600);
  const int margin = 400; // cards just outside the view exist too
  const int canvasWidth = listCanvas_->width();
  // The card takes the canvas less 24 on each side, up to the page's greatest width, beyond which
  // it stays centred.
  const int cardWidth = std::min(shellPageMaxWidth - 48, std::max(0, canvasWidth - 48));
  const int left = (canvasWidth - cardWidth) / 2;
  const auto& user = env_.appState.user();
  const WallTime now = env_.clock.wallNow();
  const bool query = LibraryRules::hasSearchQuery(s);

  std::map<int64_t, LibraryNoteRow*> kept;
  bool countsSeconds = false;
  const auto& notes = env_.appState.notes();
  for (size_t i = 0; i < visible_.size(); ++i) {
    if (visible_[i] >= notes.size())
      break; // the notes changed since the list was laid out; refresh() lays it out again
    const Note& note = notes[visible_[i]];
    const int y = rowTops_[i];
    const int h = LibraryNoteRow::heightFor(note);
    if (y + h < top - margin || y > bottom + margin)
      continue;
    if (kept.count(note.id))
      continue; // a repeated id shows once
    LibraryNoteRow::Look look;
    look.checked = s.selectedNoteIds.count(note.id) != 0;
    look.open = s.selectedNoteId == note.id;
    look.previewing = s.intentPreviewNoteId == note.id;
    look.isSelectMode = s.isSelectMode;
    look.starred = env_.stars.isStarred(note.id);
    look.signedIn = user.has_value();
    // Signed out there is no user id to look a recording up by, so the note counts as having none.
    look.hasRecording = user && env_.cache.hasAudio(note.id, user->id);
    look.isMeeting = note.workflowType == "meeting";
    look.hasSearchQuery = query;
    look.loading = env_.player.loadingNoteId.get() == note.id;
    look.failed = env_.player.playbackErrorNoteId.get() == note.id;
    look.playing = env_.player.activeNoteId.get() == note.id && env_.player.isPlaying.get();
    look.ageText = LibraryNoteRow::ageText(note, now);
    countsSeconds = countsSeconds || LibraryNoteRow::ageCountsSeconds(note, now);

    LibraryNoteRow* card = nullptr;
    auto existing = rows_.find(note.id);
    // A card is reused only while its note is equal in every compared field, since title, preview
    // and footer are built once in its constructor. For a changed note the old card stays in rows_
    // and is removed below.
    if (existing != rows_.end() && existing->second->note() == note) {
      card = existing->second;
      rows_.erase(existing);
      card->setLook(look);
    } else {
      LibraryNoteRow::Actions actions;
      const int64_t id = note.id;
      // The note is looked up by id at the moment of the action, because the list may have been
      // reloaded since the card was made. It returns a copy, which stays valid while the action
      // itself changes the list, as a deletion can.
      auto find = [this, id]() -> std::optional<Note> {
        for (const Note& n : env_.appState.notes())
          if (n.id == id)
            return n;
        return std::nullopt;
      };
      actions.open = [this, find] {
        if (auto n = find())
          openNote(*n);
      };
      actions.enterSelectMode = [this, find] {
        if (auto n = find())
          enterSelectMode(*n);
      };
      // The star is kept by its own manager, so the page redraws without calling stateChanged.
      actions.toggleStar = [this, id] {
        env_.stars.toggleStar(id);
        refresh();
      };
      actions.copyText = [this, find] {
        if (auto n = find())
          copyNoteText(*n);
      };
      actions.deleteNote = [this, find] {
        if (auto n = find()) {
          env_.deletion.deleteLibraryNote(*n);
          changed();
        }
      };
      actions.togglePlayback = [this, id] {
        if (const auto& u = env_.appState.user())
          env_.player.toggle(id, u->id);
        refresh();
      };
      actions.setPreviewing = [this, id](bool on) {
        // Switching off clears the preview only if it still belongs to this card. When it moves
        // from card A to card B, B may report on before A reports off, and A must not wipe out B's
        // preview.
        if (on)
          env_.state.intentPreviewNoteId = id;
        else if (env_.state.intentPreviewNoteId == id)
          env_.state.intentPreviewNoteId.reset();
        changed();
      };
      card = new LibraryNoteRow(note, look, std::move(actions), env_.clock, env_.timers,
                                env_.integrations, listCanvas_);
    }
    card->setGeometry(left, y, cardWidth, h);
    card->show();
    kept[note.id] = card;
  }
  // Hidden at once but deleted later: one of these cards may have started this pass from its own
  // mouse or key handler.
  for (auto& [id, card] : rows_) {
    card->hide();
    card->deleteLater();
  }
  rows_ = std::move(kept);
  // The timer is restarted only when seconds begin to count. Doing so on every pass would let
  // steady scrolling push the tick back again and again.
  const bool wasCountingSeconds = std::exchange(ageCountsSeconds_, countsSeconds);
  if (countsSeconds && !wasCountingSeconds)
    scheduleAgeTick(); // the next read in a second, not in half a minute
}

bool LibraryPageView::eventFilter(QObject* watched, QEvent* event) {
  // The cards follow the list's own width, known only once the layout placed it.
  if (watched == listArea_->viewport() && event->type() == QEvent::Resize && !detail_)
    updateList();
  return QWidget::eventFilter(watched, event);
}

void LibraryPageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The fit of the count depends on the page's width, which has just changed.
  fitCount();
  if (!detail_)
    updateList();
}

void LibraryPageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Fills the whole page with the same colour as the lists, so no seam shows between them and the
  // header.
  p.fillRect(rect(), pageColour(*this, AppPalette::pageBackground));
}

} // namespace orv
