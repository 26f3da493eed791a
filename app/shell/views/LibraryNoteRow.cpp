/*
 * Builds and runs one card of the library. The constructor lays out what depends on the note
 * itself, and apply() writes what depends on the Look, once at the end of construction and again
 * after each setLook() that changes something. Mouse input passes through pressAt_, longPressed_
 * and pressTimer_, which decide between opening the note and entering select mode. The card
 * reports these through the callbacks in Actions, which may be empty, and waits for its owner to
 * send a new Look back. Label colours are resolved at construction, so a theme switch calls for a
 * new card.
 */
#include "app/shell/views/LibraryNoteRow.h"

#include "app/dictation/take/views/NoteSourceAppIcon.h"
#include "app/meetings/followups/NoteIntentApps.h"
#include "app/meetings/followups/views/NoteIntentIconRow.h"
#include "app/meetings/hotkeys/MeetingHandoff.h"
#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NoteShareButton.h"
#include "app/shell/views/LibraryAccessibility.h"
#include "app/shell/views/LibrarySymbol.h"
#include "app/state/Formatters.h"
#include "app/state/LibraryRules.h"
#include "base/DurationText.h"
#include "base/InternetDateTime.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
namespace {

const PaletteColor kRowCardFill{QColor::fromRgbF(0.945, 0.953, 0.937),
                                QColor::fromRgbF(0.102, 0.102, 0.102)};
const PaletteColor kRowPressedFill{QColor::fromRgbF(0.918, 0.929, 0.906),
                                   QColor::fromRgbF(0.133, 0.133, 0.133)};
const QColor kRowRed("#EF4444");

void rowSymbol(QPainter& p, std::string_view name, const QRectF& box, const QColor& c) {
  LibrarySymbol::draw(p, name, box, box.height(), QFont::Normal, c);
}

QColor rowColour(const QWidget& w, const PaletteColor& c) {
  return c.resolved(AppPalette::isDark(w));
}

QLabel* rowLabel(const QString& text, double size, QFont::Weight weight, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFont(AppPalette::font(size, weight));
  l->setTextFormat(Qt::PlainText);
  return l;
}

void rowTextColour(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

// The source tile: the note's application icon on the pressed fill.
class RowSourceTile : public QWidget {
public:
  RowSourceTile(const Note& note, QWidget* parent) : QWidget(parent), note_(note) {
    const int side = LibraryNoteRow::tileSize(note);
    setFixedSize(side, side);
    const QString text = QString::fromStdString("Transcribed in: " + note.sourceDisplayName());
    setToolTip(text);
    setAccessibleName(text);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rowColour(*this, kRowPressedFill));
    p.drawRoundedRect(rect(), 6, 6);
    // The icon fills a tile of 32, while in a tile of 62 it stops at 50 and leaves (62 - 50) / 2 =
    // 6 on each side.
    const double icon = std::min(width(), 50);
    const QRectF square((width() - icon) / 2, (height() - icon) / 2, icon, icon);
    NoteSourceAppIcon{note_, icon, std::string("mic")}.paint(p, square, AppPalette::isDark(*this));
  }

private:
  Note note_;
};

// The star after the title.
class RowStarMark : public QWidget {
public:
  explicit RowStarMark(QWidget* parent) : QWidget(parent) { setFixedSize(11, 11); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    rowSymbol(p, "star.fill", QRectF(1, 1, 9, 9), AppPalette::amber.light);
  }
};

// The round play button of the note's original recording.
class RowPlaybackButton : public QAbstractButton {
public:
  explicit RowPlaybackButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
  }
  void setLook(const LibraryNoteRow::Look& look) {
    look_ = look;
    // Without a recording the button is disabled, and the text chosen below tells why. A meeting
    // is tested first because it has a reason of its own.
    setEnabled(look.hasRecording);
    QString text;
    if (!look.hasRecording && look.isMeeting)
      text = QString::fromStdString(LibraryNoteRow::meetingAudioText());
    else if (!look.hasRecording)
      text = "No recording available";
    else if (look.failed)
      text = "Couldn't play this recording. Click to retry.";
    else if (look.playing)
      text = "Pause original recording";
    else
      text = "Play original recording";
    setToolTip(text);
    setAccessibleName(look.hasRecording && look.failed ? "Recording playback failed. Retry."
                                                       : text);
    update();
  }
  // The symbol drawn now: "progress", "exclamationmark", "pause.fill" or "play.fill".
  std::string symbolName() const {
    // The order is the priority: loading hides an earlier failure, and a failure hides the playing
    // mark.
    if (look_.loading)
      return "progress";
    if (look_.failed)
      return "exclamationmark";
    return look_.playing ? "pause.fill" : "play.fill";
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rowColour(*this, kRowCardFill));
    p.drawEllipse(rect());
    const QColor accent = rowColour(*this, AppPalette::accent);
    const auto name = symbolName();
    if (name == "progress") {
      p.setPen(QPen(accent, 1.5));
      p.setBrush(Qt::NoBrush);
      // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise: from twelve
      // o'clock through 270 degrees to nine o'clock, leaving the upper left quarter open.
      p.drawArc(QRectF(8, 8, 12, 12), 90 * 16, -270 * 16);
      return;
    }
    if (name == "exclamationmark") {
      rowSymbol(p, name, QRectF(9, 9, 10, 10), kRowRed);
      return;
    }
    const QColor tint = look_.hasRecording ? accent : rowColour(*this, AppPalette::textTertiary);
    const double shift = name == "play.fill" ? 0.5 : 0;
    rowSymbol(p, name, QRectF(9 + shift, 9, 10, 10), tint);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Taken here so that Return plays the recording and does not travel on to the card, whose
    // keyPressEvent() would open the note.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(e);
  }

private:
  LibraryNoteRow::Look look_;
};

// The select-mode check box over the card's corner.
class RowSelectionMark : public QWidget {
public:
  explicit RowSelectionMark(QWidget* parent) : QWidget(parent) {
    setFixedSize(22, 22);
    // The mark lies over the card's corner; letting the mouse through means a click on it still
    // reaches the card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setChecked(bool checked) {
    checked_ = checked;
    setAccessibleName(checked ? "Selected" : "Not selected");
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (checked_) {
      p.setPen(Qt::NoPen);
      p.setBrush(rowColour(*this, AppPalette::accent));
      p.drawEllipse(rect());
      rowSymbol(p, "checkmark", QRectF(5, 5, 12, 12), Qt::white);
    } else {
      p.setPen(QPen(rowColour(*this, AppPalette::textTertiary), 1.5));
      p.setBrush(Qt::NoBrush);
      // Half of the 1.5 pen falls outside the ellipse, so the ring is inset by 0.75 to stay whole
      // in the 22 square: 22 - 1.5 = 20.5.
      p.drawEllipse(QRectF(0.75, 0.75, 20.5, 20.5));
    }
  }

private:
  bool checked_ = false;
};

// Dims a widget through a graphics effect made on first need and reused afterwards. At full
// opacity the effect is taken off, not set to 1, so an undimmed part paints directly;
// setGraphicsEffect(nullptr) also deletes the effect, which the widget owns.
void rowOpacity(QWidget* w, double opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
  if (opacity >= 1) {
    if (effect)
      w->setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new QGraphicsOpacityEffect(w);
    w->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

} // namespace

int LibraryNoteRow::tileSize(const Note& note) {
  // Either field is enough to name a source. A field that is present but empty counts as absent.
  const bool names = (note.sourceBundleId && !note.sourceBundleId->empty()) ||
                     (note.sourceApp && !note.sourceApp->empty());
  return names ? tileWithSource : tileWithoutSource;
}

// The total is 196 with a source tile of 62 and 166 with one of 32. The terms repeat the
// constructor's margins of 12, spacing of 8 and preview height of 38, so a change there has to be
// made here too: the constructor fixes the card to this height, and the page places the following
// cards by it.
int LibraryNoteRow::heightFor(const Note& note) {
  // Padding, tile row, title, two preview lines, footer, with 8 between them.
  return 12 + tileSize(note) + 8 + 20 + 8 + 38 + 8 + 28 + 12;
}

std::string LibraryNoteRow::ageText(const Note& note, WallTime now) {
  auto seconds = parseInternetDateTime(note.createdAt);
  if (!seconds)
    return note.createdAt;
  // A future date reads as now.
  return formatRelativeDate(wallTimeFromSeconds(*seconds), now, "");
}

bool LibraryNoteRow::ageCountsSeconds(const Note& note, WallTime now) {
  const auto created = parseInternetDateTime(note.createdAt);
  // A date in the future gives a negative difference, which is under a minute as well. An
  // unreadable date gives false, as its text does not change with time.
  return created && now - wallTimeFromSeconds(*created) < std::chrono::minutes(1);
}

std::string LibraryNoteRow::meetingAudioText() {
  return "A meeting's audio is not played here: it stays with the meeting's tracks in " +
         MeetingHandoff::meetingsFolderText + " on the computer that recorded it.";
}

// The clock and the executor are kept by reference and have to outlive the card. The note, the
// look and the callbacks are the card's own copies.
LibraryNoteRow::LibraryNoteRow(Note note, Look look, Actions actions, const Clock& clock,
                               Executor& timers, IntegrationManager* integrations, QWidget* parent)
    : QFrame(parent), note_(std::move(note)), look_(std::move(look)), actions_(std::move(actions)),
      clock_(clock), timers_(timers) {
  setObjectName("noteRow");
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(QString::fromStdString(note_.title));
  setToolTip(QString::fromStdString(note_.title));
  setFixedHeight(heightFor(note_));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);

  // Header: tile, space, length.
  auto* header = new QWidget(this);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(8);
  tile_ = new RowSourceTile(note_, header);
  headerRow->addWidget(tile_, 0, Qt::AlignVCenter);
  headerRow->addStretch(1);
  // A note without a duration gets no label at all: length_ stays null, and so does the result of
  // lengthLabel().
  if (note_.durationSeconds) {
    const QString text = QString::fromStdString(formatDuration(*note_.durationSeconds));
    length_ = rowLabel(text, 11, QFont::Normal, header);
    rowTextColour(length_, rowColour(*this, AppPalette::textTertiary));
    length_->setAccessibleName("Length " + text);
    headerRow->addWidget(length_, 0, Qt::AlignVCenter);
  }
  column->addWidget(header);

  // Title and star.
  auto* titleBox = new QWidget(this);
  auto* titleRow = new QHBoxLayout(titleBox);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(4);
  title_ = rowLabel(QString::fromStdString(note_.title), 15, QFont::DemiBold, titleBox);
  rowTextColour(title_, rowColour(*this, AppPalette::textPrimary));
  title_->setMinimumWidth(0);
  title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  titleRow->addWidget(title_, 0);
  star_ = new RowStarMark(titleBox);
  titleRow->addWidget(star_, 0, Qt::AlignVCenter);
  titleRow->addStretch(1);
  column->addWidget(titleBox);

  // Preview: at most two whole lines, the second ended with an ellipsis when more follows.
  previewText_ = QString::fromStdString(LibraryRules::noteText(note_)).simplified();
  preview_ = rowLabel(previewText_, 14, QFont::Normal, this);
  rowTextColour(preview_, rowColour(*this, AppPalette::textSecondary));
  preview_->setAccessibleName(previewText_);
  preview_->setFixedHeight(38);
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // With the Ignored policy the text's own width has no say in the layout, so a long preview
  // cannot push the card wider. resizeEvent() cuts the text to the width the card gets.
  preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  column->addWidget(preview_);
  column->addStretch(1);

  // Footer: age, badge, space, icons, play, share.
  auto* footer = new QWidget(this);
  auto* footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(0, 0, 0, 0);
  footerRow->setSpacing(4);
  age_ = rowLabel({}, 11, QFont::Normal, footer);
  rowTextColour(age_, rowColour(*this, AppPalette::textTertiary));
  footerRow->addWidget(age_);
  badge_ = rowLabel("Meeting", 11, QFont::Normal, footer);
  badge_->setAccessibleName("Meeting note");
  badge_->setContentsMargins(8, 3, 8, 3);
  badge_->setStyleSheet(QString("QLabel { background: %1; color: %2; border-radius: 9px; }")
                            .arg(AppPalette::css(rowColour(*this, kRowPressedFill)),
                                 AppPalette::css(rowColour(*this, AppPalette::textSecondary))));
  footerRow->addWidget(badge_);
  footerRow->addStretch(1);
  // The icon row is made only if there is at least one app to show at this moment; otherwise
  // intents_ stays null and hasIcons_ false. This is decided once, so a change of the note's
  // intents needs a new card.
  if (note_.intentsJson && !NoteIntentApps::topApps(*note_.intentsJson, clock_.wallNow()).empty()) {
    hasIcons_ = true;
    // The binding reads look_ but does not write it: a change goes to the owner, and the new value
    // returns through setLook().
    intents_ = new NoteIntentIconRow(*note_.intentsJson,
                                     Binding<bool>{[this] { return look_.previewing; },
                                                   [this](bool on) {
                                                     if (actions_.setPreviewing)
                                                       actions_.setPreviewing(on);
                                                   }},
                                     integrations, clock_, footer);
    footerRow->addWidget(intents_);
  }
  play_ = new RowPlaybackButton(footer);
  connect(play_, &QAbstractButton::clicked, this, [this] {
    // Signed out, a click does nothing even if a recording is marked as present.
    if (look_.hasRecording && look_.signedIn && actions_.togglePlayback)
      actions_.togglePlayback();
  });
  footerRow->addWidget(play_);
  share_ = new NoteShareButton(note_, footer);
  footerRow->addWidget(share_);
  column->addWidget(footer);

  // The age may wrap onto a second line only where no icons share the footer with it.
  age_->setWordWrap(!hasIcons_);
  // The header and the title box dim together with their children. The icon row is left out on
  // purpose of the preview: it keeps full opacity while the rest of the card fades.
  dimmed_ = {header, titleBox, preview_, age_, badge_, play_, share_};

  mark_ = new RowSelectionMark(this);
  mark_->move(8, 8);
  // Last, because apply() uses the star, badge, age, play button, mark and dimmed_ made above.
  apply();
}

void LibraryNoteRow::setLook(Look look) {
  // The page sends a look for each card near the view at every pass, scrolling included. An equal
  // look returns here before any widget is touched.
  if (look == look_)
    return;
  look_ = std::move(look);
  apply();
}

double LibraryNoteRow::contentOpacity() const {
  return look_.previewing ? dimOpacity : 1.0;
}

void LibraryNoteRow::apply() {
  star_->setVisible(look_.starred);
  badge_->setVisible(look_.hasSearchQuery && note_.isMeetingTranscript());
  age_->setText(QString::fromStdString(look_.ageText));
  // play_ and mark_ are held by their base types because their classes are local to this source.
  // The constructor fills them with exactly these classes, which the casts rely on.
  static_cast<RowPlaybackButton*>(play_)->setLook(look_);
  static_cast<RowSelectionMark*>(mark_)->setChecked(look_.checked);
  mark_->setVisible(look_.isSelectMode);
  mark_->raise();
  for (QWidget* w : dimmed_)
    rowOpacity(w, contentOpacity());
  setAccessibleDescription(look_.checked ? "Selected" : QString());
  // Written on every pass, the constructor's included, so the property exists with the value false
  // too, and the accessibility factory recognises an unselected card.
  setProperty(LibraryAccessibility::selectedProperty, look_.checked || look_.open);
  update();
}

void LibraryNoteRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset is half of the widest pen, 1.5 / 2, so the selected border is not clipped at the
  // card's edge.
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  p.setBrush(rowColour(*this, AppPalette::pageBackground));
  const bool selected = look_.checked || look_.open;
  p.setPen(selected ? QPen(rowColour(*this, AppPalette::accent), 1.5)
                    : QPen(rowColour(*this, AppPalette::cardBorder), 1));
  p.drawRoundedRect(box, 20, 20);
}

// The preview is cut from previewText_, the whole text, and not from what the label shows, so a
// card that grows gets its words back. A card 300 wide leaves 300 - 24 = 276 for the text.
void LibraryNoteRow::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  mark_->move(8, 8);
  // The column's margins are 12 on each side.
  preview_->setText(twoLines(previewText_, preview_->font(), e->size().width() - 24));
}

QString LibraryNoteRow::twoLines(const QString& text, const QFont& font, int width) {
  // Before the layout has given the card a width there is nothing to measure against, so the text
  // comes back uncut.
  if (width <= 0)
    return text;
  QTextLayout layout(text, font);
  layout.beginLayout();
  QStringList lines;
  int rest = 0;
  for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2;
       line = layout.createLine()) {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
    // After the loop this is the index of the first character that neither line holds.
    rest = line.textStart() + line.textLength();
  }
  layout.endLayout();
  // If the two lines cover characters 0 to 77 of 100, rest is 78: the second line is joined with
  // everything from 78 on and elided to the width. The ellipsis thus lands where the room ends,
  // not after the last word that fitted whole.
  if (lines.size() == 2 && rest < text.size())
    lines[1] = QFontMetrics(font).elidedText(lines[1] + " " + text.mid(rest).trimmed(),
                                             Qt::ElideRight, width);
  return lines.join('\n');
}

void LibraryNoteRow::cancelPress() {
  pressTimer_.cancel();
  pressAt_.reset();
}

void LibraryNoteRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QFrame::mousePressEvent(event);
    return;
  }
  pressAt_ = event->position().toPoint();
  longPressed_ = false;
  // The press becomes a long one if this timer runs out while pressAt_ is still set. A release, a
  // move beyond the slop or the context menu calls cancelPress(), which stops both.
  pressTimer_ = timers_.postAfter(seconds(longPressSeconds), [this] {
    if (!pressAt_)
      return;
    // Set before the callback and kept until the release, so that letting go of the button after a
    // long press does not open the note as well.
    longPressed_ = true;
    pressAt_.reset();
    if (actions_.enterSelectMode)
      actions_.enterSelectMode();
  });
}

void LibraryNoteRow::mouseMoveEvent(QMouseEvent* event) {
  // The distance is measured in a straight line and has to exceed the slop: 6 across and 8 down is
  // exactly 10 and keeps the long press waiting, 8 and 8 is about 11.3 and cancels it.
  if (pressAt_ && std::hypot(event->position().x() - pressAt_->x(),
                             event->position().y() - pressAt_->y()) > longPressSlop)
    cancelPress();
}

void LibraryNoteRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  const bool wasPress = pressAt_.has_value() || !longPressed_;
  cancelPress();
  // The long press has already done its work, so its release is used up here.
  if (longPressed_) {
    longPressed_ = false;
    return;
  }
  // Letting go outside the card opens nothing.
  if (wasPress && rect().contains(event->position().toPoint()) && actions_.open)
    actions_.open();
}

void LibraryNoteRow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    if (actions_.open)
      actions_.open();
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}

// The menu deletes itself when it closes, so a caller may show it but should not hold the pointer
// beyond that. Each entry keeps its own copy of the callback, and the card as the connection's
// context drops the entries if it goes first.
QMenu* LibraryNoteRow::makeContextMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto add = [&](const QString& text, std::function<void()> action) {
    QAction* a = menu->addAction(text);
    connect(a, &QAction::triggered, this, [action] {
      if (action)
        action();
    });
    return a;
  };
  add(look_.starred ? "Remove Star" : "Star Note", actions_.toggleStar);
  add("Select", actions_.enterSelectMode);
  menu->addSeparator();
  add("Copy Text", actions_.copyText);
  menu->addSeparator();
  add("Delete", actions_.deleteNote);
  return menu;
}

void LibraryNoteRow::contextMenuEvent(QContextMenuEvent* event) {
  // Stops a pending long press, which could otherwise switch to select mode while the menu is
  // open.
  cancelPress();
  makeContextMenu()->popup(event->globalPos());
}

} // namespace orv
