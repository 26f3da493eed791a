/*
 * Lets the user give a writing sample by typing, pasting or dropping, and shows the reading and
 * done views that follow. The model holds the truth: input is written to it and published, and
 * modelChanged() brings the editor, the controls and the picture back in line with it.
 * layoutControls() computes the button rectangles once for both painting and clicking, so it has
 * to run again after a change of size, text or state. Keys from the editor and from the view
 * itself meet in handleKey().
 */
#include "app/notch/views/TeachVoiceContent.h"

#include "app/dictation/styler/StylingEngineName.h"
#include "app/dictation/take/views/NotchPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/PanelAccessibility.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/notch/NotchMomentController.h"
#include "app/notch/NotchMomentMotion.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>
#include <cmath>

namespace orv {
namespace {

// The title and the wrapped line below it are given room down to 61, so the content under them
// starts just clear of the text.
constexpr double teachHeaderHeight = 64;
constexpr double teachBottomRow = 32;

} // namespace

TeachVoiceContent::TeachVoiceContent(NotchMomentController& controller, Clock& clock,
                                     Executor& main,
                                     std::function<std::optional<std::string>()> pasteboard,
                                     QWidget* parent)
    : QWidget(parent), controller_(controller), model_(controller.model()), clock_(clock),
      main_(main), pasteboard_(std::move(pasteboard)), editor_(new QPlainTextEdit(this)) {
  PanelAccessibility::install(); // before anything asks for this view's interface
  setAccessibleName("Teach it your voice");
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  editor_->setAccessibleName("Writing sample");
  editor_->setAcceptDrops(false); // drops land on the sample area as a whole
  editor_->setFrameStyle(QFrame::NoFrame);
  editor_->setFont(NotchPainting::font(11, QFont::Normal));
  editor_->setStyleSheet("QPlainTextEdit { background: transparent; color: white; }");
  editor_->viewport()->setAutoFillBackground(false);
  // The filter sees key presses before the editor does, which lets Escape and Ctrl+Return work
  // while the editor has the focus.
  editor_->installEventFilter(this);
  // setPlainText() emits textChanged at once, so without the syncing_ check a text taken over from
  // the model would be written back and published again from inside modelChanged().
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_)
      return;
    model_.teachText = editor_->toPlainText().toStdString();
    model_.publish();
  });
}

// A failed attempt counts as the sample view too, so the text stays editable and can be submitted
// again. The editor's visibility, the buttons, Ctrl+Return and the acceptance of drags all hang on
// this answer.
bool TeachVoiceContent::showsSample() const {
  using Kind = NotchMomentModel::TeachState::Kind;
  return model_.teachState.kind == Kind::idle || model_.teachState.kind == Kind::failed;
}

// At a height of 300 the area is 300 - 64 - 32 - 12 = 192 tall and ends at 256, which leaves a gap
// of 12 above the bottom row at 268.
QRectF TeachVoiceContent::sampleRect() const {
  return QRectF(0, teachHeaderHeight, width(), height() - teachHeaderHeight - teachBottomRow - 12);
}

void TeachVoiceContent::layoutEditor() {
  editor_->setGeometry(sampleRect().adjusted(8, 8, -8, -8).toAlignedRect());
}

void TeachVoiceContent::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutEditor();
  layoutControls();
}

// Rebuilds the click targets from nothing for the current state: Close is there in each state,
// Learn and perhaps Paste in the sample view, Done in the done view. While reading, Close is the
// only one.
void TeachVoiceContent::layoutControls() {
  using Kind = NotchMomentModel::TeachState::Kind;
  targets_.clear();
  closeRect_ = QRectF(width() - 22, 0, 22, 22);
  targets_.push_back({closeRect_, [this] { controller_.dismiss(); }, {}, "Close"});
  const double rowY = height() - teachBottomRow;
  const QFontMetricsF title(NotchPainting::font(14, QFont::DemiBold));
  // Emptied first, because a null pasteRect_ tells paintSample() that there is no Paste button to
  // draw and that the status may reach up to the Learn button.
  learnRect_ = pasteRect_ = doneRect_ = {};
  if (showsSample()) {
    const double learnWidth = title.horizontalAdvance("Learn my voice") + 32;
    learnRect_ = QRectF(width() - learnWidth, rowY, learnWidth, teachBottomRow - 4);
    if (model_.teachText.empty()) {
      const double w =
          QFontMetricsF(NotchPainting::font(11, QFont::Normal)).horizontalAdvance("Paste") + 8;
      pasteRect_ = QRectF(learnRect_.left() - 12 - w, rowY, w, teachBottomRow - 4);
      targets_.push_back({pasteRect_, [this] { paste(); }, {}, "Paste"});
    }
    // Whether the button is enabled is fixed here, at layout time, so a change of the text takes
    // effect through the next modelChanged(). The disabled target stays in the list and is skipped
    // by mousePressEvent().
    targets_.push_back(
        {learnRect_, [this] { model_.submitTeach(); }, {}, "Learn my voice", model_.canSubmit()});
  } else if (model_.teachState.kind == Kind::done) {
    const double w = title.horizontalAdvance("Done") + 36;
    doneRect_ = QRectF(width() - w, rowY, w, teachBottomRow - 4);
    targets_.push_back({doneRect_, [this] { controller_.dismiss(); }, {}, "Done"});
  }
}

// The order matters: the editor's visibility is settled before the focus is tried, and the targets
// are laid out before the repaint that draws their rectangles.
void TeachVoiceContent::modelChanged() {
  if (model_.teachState.kind != shownKind_) {
    shownKind_ = model_.teachState.kind;
    stateStart_ = clock_.now(); // the reading and done views start anew with their state
  }
  // When the change came from typing, the two texts are already equal and the editor is left
  // alone. Setting the text regardless would throw the cursor to the start and clear the undo
  // history at each keystroke.
  if (editor_->toPlainText().toStdString() != model_.teachText) {
    syncing_ = true;
    editor_->setPlainText(QString::fromStdString(model_.teachText));
    syncing_ = false;
  }
  editor_->setVisible(showsSample());
  focusEditorIfWanted();
  layoutEditor();
  layoutControls();
  update();
}

// Asks for the editor's focus 0.3 seconds after the card appears. The generation lets the latest
// call win: with calls at 0 and 0.2 seconds, the request due at 0.3 finds a newer number and does
// nothing, and the one due at 0.5 acts. The QPointer covers a view destroyed during the wait.
void TeachVoiceContent::cardShown() {
  const uint64_t generation = ++focusGeneration_;
  wantsEditorFocus_ = false;
  QPointer<TeachVoiceContent> self(this);
  main_.postAfter(seconds(0.3), [self, generation] {
    if (self && generation == self->focusGeneration_) {
      self->wantsEditorFocus_ = true;
      self->focusEditorIfWanted();
    }
  });
}

void TeachVoiceContent::focusEditorIfWanted() {
  // The request may come before the card has opened far enough to show the editor.
  if (wantsEditorFocus_ && editor_->isVisible()) {
    // Cleared so that one showing takes the focus once; later model changes and show events then
    // leave the focus where the user has put it.
    wantsEditorFocus_ = false;
    editor_->setFocus(Qt::OtherFocusReason);
  }
}

void TeachVoiceContent::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  focusEditorIfWanted();
}

// Replaces the whole sample through the model, and the editor follows in modelChanged(). A missing
// pasteboard function or an empty result changes nothing.
void TeachVoiceContent::paste() {
  if (auto text = pasteboard_ ? pasteboard_() : std::nullopt) {
    model_.teachText = *text;
    model_.publish();
  }
}

// Returns true when the key is used up. Escape closes in any state, and Return closes the done
// view.
bool TeachVoiceContent::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (key == Qt::Key_Escape) {
    controller_.dismiss();
    return true;
  }
  // Ctrl+Return is used up in the sample view even when nothing can be submitted yet, so that it
  // does not go on to the editor.
  if (enter && (modifiers & Qt::ControlModifier) && showsSample()) {
    if (model_.canSubmit())
      model_.submitTeach();
    return true;
  }
  if (enter && model_.teachState.kind == NotchMomentModel::TeachState::Kind::done) {
    controller_.dismiss();
    return true;
  }
  return false;
}

bool TeachVoiceContent::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Return without Ctrl stays with the editor as a line break, and that includes Shift+Return.
    // Other keys are offered to handleKey() first and reach the editor if it declines them.
    const bool plainReturn = !(key->modifiers() & Qt::ControlModifier);
    if (!(plainReturn && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) &&
        handleKey(key->key(), key->modifiers()))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TeachVoiceContent::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event->key(), event->modifiers()))
    QWidget::keyPressEvent(event);
}

void TeachVoiceContent::mousePressEvent(QMouseEvent* event) {
  for (const auto& t : targets_)
    if (t.enabled && t.rect.contains(event->position())) {
      auto action = t.action; // the action may lay the targets out anew
      action();
      // The loop has to end here: the action may have cleared targets_, which would leave the
      // iteration pointing into freed elements.
      return;
    }
}

// Drags are taken only where a sample can be entered. The flag is published so that the area is
// redrawn with its solid accent border.
void TeachVoiceContent::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!showsSample() || !(data->hasUrls() || data->hasText()))
    return event->ignore();
  event->acceptProposedAction();
  model_.isDropTargeted = true;
  model_.publish();
}

void TeachVoiceContent::dragLeaveEvent(QDragLeaveEvent*) {
  model_.isDropTargeted = false;
  model_.publish();
}

void TeachVoiceContent::dropEvent(QDropEvent* event) {
  NotchMomentModel::Drop drop;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile())
      drop.files.emplace_back(url.toLocalFile().toStdString());
  // Local files win over text, as a file drag may carry its path as text too. A dragged web link
  // has no local file, so its text is used if it has any.
  if (drop.files.empty() && event->mimeData()->hasText())
    drop.text = event->mimeData()->text().toStdString();
  // Qt sends no leave event after a drop, so the highlight is switched off here; the publish at
  // the end runs for a refused drop as well.
  model_.isDropTargeted = false;
  if (model_.handleDrop(drop))
    event->acceptProposedAction();
  else
    event->ignore();
  model_.publish();
}

void TeachVoiceContent::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::white);
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  p.drawText(QRectF(0, 0, width() - 40, 18), Qt::AlignLeft | Qt::AlignVCenter,
             "Teach it your voice");
  p.setFont(NotchPainting::font(11, QFont::Normal));
  p.setPen(NotchPainting::white(0.62));
  p.drawText(QRectF(0, 21, width() - 40, 40), Qt::AlignLeft | Qt::TextWordWrap,
             StylingEngineName::hasLocalModel(SettingsStore::standard())
                 ? "Paste an email you wrote, or drop a PDF or text file. Your local model reads "
                   "it on this computer."
                 : "Paste an email you wrote, or drop a PDF or text file. The built-in rules read "
                   "it on this computer.");
  p.setPen(Qt::NoPen);
  p.setBrush(NotchPainting::white(0.12));
  p.drawEllipse(closeRect_);
  SymbolGlyph::draw(p, "xmark", closeRect_, 10, QFont::Bold, NotchPainting::white(0.7));
  // Counted from the last change of state, which modelChanged() notes, so the ring of the reading
  // view and the check of the done view start at 0.
  const double t = toSeconds(clock_.now() - stateStart_);
  switch (model_.teachState.kind) {
  case NotchMomentModel::TeachState::Kind::reading:
    return paintReading(p, t);
  case NotchMomentModel::TeachState::Kind::done:
    return paintDone(p, t);
  default:
    return paintSample(p);
  }
}

void TeachVoiceContent::paintSample(QPainter& p) {
  const QColor accent = Palette::accent.resolved(true);
  const QRectF area = sampleRect();
  p.setPen(Qt::NoPen);
  p.setBrush(NotchPainting::white(model_.isDropTargeted ? 0.12 : 0.07));
  p.drawRoundedRect(area, 12, 12);
  QPen border = model_.isDropTargeted ? QPen(accent, 1.5) : QPen(NotchPainting::white(0.12), 1);
  if (!model_.isDropTargeted)
    border.setDashPattern({4, 4});
  p.setPen(border);
  p.setBrush(Qt::NoBrush);
  // The inset is half of the widest pen, 1.5, so that the border stays inside the area and is not
  // drawn across its edge.
  p.drawRoundedRect(area.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
  // The prompt is painted by this view underneath the editor, and shows through because the
  // editor's background is transparent. It goes as soon as the model has text.
  if (model_.teachText.empty()) {
    SymbolGlyph::draw(p, "doc.on.clipboard",
                      QRectF(area.center().x() - 12, area.center().y() - 22, 24, 24), 18,
                      QFont::Normal, NotchPainting::white(0.4));
    p.setFont(NotchPainting::font(11, QFont::Normal));
    p.setPen(NotchPainting::white(0.4));
    p.drawText(QRectF(area.left(), area.center().y() + 6, area.width(), 16), Qt::AlignCenter,
               "Press Ctrl+V, or drop a file here");
  }
  // The bottom row: status, Paste while empty, "Learn my voice".
  const double rowY = height() - teachBottomRow;
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  // The dimming uses the same canSubmit() that enables the click target, so a faint button is also
  // one that does not react.
  NotchPainting::accentPill(p, learnRect_, "Learn my voice", model_.canSubmit() ? 1.0 : 0.35);
  if (!pasteRect_.isNull()) {
    p.setFont(NotchPainting::font(11, QFont::Normal));
    p.setPen(NotchPainting::white(0.8));
    p.drawText(pasteRect_, Qt::AlignCenter, "Paste");
  }
  // The status line ends 12 before the leftmost button, which is Paste while the sample is empty
  // and Learn otherwise.
  const double statusRight = (pasteRect_.isNull() ? learnRect_ : pasteRect_).left() - 12;
  const QRectF status(0, rowY - 2, statusRight, teachBottomRow);
  p.setFont(NotchPainting::font(10, QFont::Normal));
  if (model_.teachState.kind == NotchMomentModel::TeachState::Kind::failed) {
    p.setPen(QColor(255, 149, 0));
    p.drawText(status, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QString::fromStdString(model_.teachState.message));
    return;
  }
  const bool dropped = model_.droppedName.has_value();
  const QColor tone = NotchPainting::white(dropped ? 0.62 : 0.5);
  SymbolGlyph::draw(p, dropped ? "doc.text" : "lock.fill",
                    QRectF(0, status.center().y() - 6, 12, 12), 10, QFont::Normal, tone);
  p.setPen(tone);
  const QString label =
      dropped ? QString::fromStdString(*model_.droppedName) : QString("Stays on this computer");
  // The text starts 16 in, after the icon's 12 and a gap of 4. Eliding in the middle keeps both
  // the start of a long file name and its extension.
  p.drawText(status.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(label, Qt::ElideMiddle, int(status.width() - 16)));
}

void TeachVoiceContent::paintReading(QPainter& p, double t) {
  const QColor accent = Palette::accent.resolved(true);
  // The centre lies 30 above the middle of the space under the header, to make room for the two
  // lines below the ring. At a height of 300 that is 64 + 118 - 30 = 152.
  const QPointF c(width() / 2.0, teachHeaderHeight + (height() - teachHeaderHeight) / 2 - 30);
  const QRectF ring(c.x() - 25, c.y() - 25, 50, 50);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(NotchPainting::white(0.1), 3));
  p.drawEllipse(ring);
  p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 90 is the
  // top and a falling angle turns clockwise. At 300 degrees a second one turn takes 1.2 seconds;
  // at t = 0.3 the arc starts at 0 degrees. Its negative span covers 0.28 of the circle, about 101
  // degrees.
  const double start = 90 - std::fmod(300 * t, 360);
  p.drawArc(ring, static_cast<int>(start * 16), static_cast<int>(-0.28 * 360 * 16));
  p.save();
  // The symbol swells and shrinks between 0.92 and 1.08 of its size. The scale is undone before
  // the captions are drawn, so they keep still.
  const double s = 1 + 0.08 * std::sin(4 * t);
  NotchPainting::scaleAbout(p, c, s, s);
  SymbolGlyph::draw(p, "waveform", QRectF(c.x() - 12, c.y() - 12, 24, 24), 18, QFont::DemiBold,
                    accent);
  p.restore();
  p.setPen(Qt::white);
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  p.drawText(QRectF(0, c.y() + 40, width(), 18), Qt::AlignCenter, "Reading how you write");
  p.setPen(NotchPainting::white(0.5));
  p.setFont(NotchPainting::font(10, QFont::Normal));
  p.drawText(QRectF(0, c.y() + 62, width(), 14), Qt::AlignCenter,
             StylingEngineName::hasLocalModel(SettingsStore::standard())
                 ? "Local model, on this computer"
                 : "Built-in rules, on this computer");
}

// Title and detail choose by the same flag, byModel, so the two lines agree on whether a model has
// read the sample.
std::string TeachVoiceContent::doneTitle(const VoiceSampleImporter::Outcome& outcome) {
  return outcome.byModel ? "Got it. Your voice is ready." : "Got it. Your samples are saved.";
}

std::string TeachVoiceContent::doneDetail(const VoiceSampleImporter::Outcome& outcome,
                                          const HotkeyNames& keys) {
  // Without a model that read the sample there is no rewrite in that voice to promise.
  return outcome.byModel ? "Your next " + keys.commandFn() + " is written like this."
                         : "No language model answers on this computer: the built-in rules "
                           "described it.";
}

void TeachVoiceContent::paintDone(QPainter& p, double t) {
  const auto m = NotchMomentMotion::done(t);
  const QColor accent = Palette::accent.resolved(true);
  const double top = teachHeaderHeight;
  const QRectF ring(0, top, 38, 38);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap));
  // The ring closes clockwise from the top: at m.ring = 0.5 the span is -2880 sixteenths, half a
  // circle. The inset of 2 keeps the pen, 2.5 wide, within the square of 38.
  p.drawArc(ring.adjusted(2, 2, -2, -2), 90 * 16, -static_cast<int>(m.ring * 360 * 16));
  // At 0 the check mark would be scaled to nothing, so it is left out until its motion begins.
  if (m.check > 0) {
    p.save();
    NotchPainting::scaleAbout(p, ring.center(), m.check, m.check);
    SymbolGlyph::draw(p, "checkmark", ring, 15, QFont::Bold, accent);
    p.restore();
  }
  p.setPen(Qt::white);
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  const auto& outcome = model_.teachState.outcome;
  p.drawText(QRectF(50, top + 2, width() - 50, 18), Qt::AlignLeft,
             QString::fromStdString(doneTitle(outcome)));
  p.setPen(NotchPainting::white(0.62));
  p.setFont(NotchPainting::font(11, QFont::Normal));
  p.drawText(QRectF(50, top + 22, width() - 50, 16), Qt::AlignLeft,
             QString::fromStdString(doneDetail(outcome, HotkeyNames::current())));
  // At a height of 300 the box runs from 114 to 256, the same lower edge as the sample area, so
  // the bottom row stays put between the two views.
  const QRectF box(0, top + 50, width(), height() - top - 50 - teachBottomRow - 12);
  p.save();
  // Multiplied into the current opacity, so the profile fades in without undoing a fade set
  // outside; the restore ends it before the bottom row.
  p.setOpacity(p.opacity() * m.reveal);
  p.setPen(Qt::NoPen);
  p.setBrush(NotchPainting::white(0.07));
  p.drawRoundedRect(box, 12, 12);
  p.setPen(NotchPainting::white(0.88));
  p.drawText(box.adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QString::fromStdString(model_.teachState.outcome.profile));
  p.restore();
  const int pieces = model_.teachState.outcome.pieces;
  const double rowY = height() - teachBottomRow;
  p.setFont(NotchPainting::font(10, QFont::Normal));
  SymbolGlyph::draw(p, "lock.fill", QRectF(0, rowY + 8, 12, 12), 10, QFont::Normal,
                    NotchPainting::white(0.5));
  p.setPen(NotchPainting::white(0.5));
  p.drawText(QRectF(16, rowY, width() / 2, teachBottomRow - 4), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(NotchMomentModel::samplesSavedText(pieces)));
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  // doneRect_ is filled by layoutControls() for the done state only, so the layout must have run
  // since the state changed.
  NotchPainting::accentPill(p, doneRect_, "Done", 1);
}

} // namespace orv
