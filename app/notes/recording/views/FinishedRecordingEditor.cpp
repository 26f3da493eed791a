/*
 * Shows a finished recording for editing and keeps its controls and the flow in step. Typing
 * travels to the flow through the two text signals, and button presses become calls on the flow.
 * refresh() carries state the other way, with refreshing_ raised so that its own writes are not
 * sent back as edits. The controls hold no recording data of their own until refresh() has run, so
 * the owner calls it after construction and after each change of the flow.
 */
#include "app/notes/recording/views/FinishedRecordingEditor.h"

#include "app/design/views/DesignAlert.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "app/notes/recording/views/RecordingActionButton.h"
#include "app/notes/recording/views/RecordingDiscardQuestion.h"
#include "app/notes/recording/views/RecordingIconButton.h"
#include "app/notes/recording/views/RecordingPalette.h"
#include "app/notes/recording/views/RecordingSymbol.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

namespace orv {
namespace {

// A plain line in the hairline colour.
class EditorRule : public QWidget {
public:
  // A horizontal rule fixes only its height and lets the layout stretch it; a vertical one is
  // fixed at 1 by 18 points.
  EditorRule(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal)
      setFixedHeight(1);
    else
      setFixedSize(1, 18);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), RecordingPalette::resolve(RecordingPalette::cardBorder, *this));
  }
};

// The toolbar's chip: rounded, chip-filled, with a hairline outline.
class ToolbarChip : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(RecordingPalette::resolve(RecordingPalette::chipFill, *this));
    p.setPen(QPen(RecordingPalette::resolve(RecordingPalette::cardBorder, *this), 0.5));
    // Half of the 0.5-point outline falls outside its path, so the 0.25 inset keeps it from being
    // cut off at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
  }
};

struct ToolbarEntry {
  const char* symbol;
  const char* tooltip;
  FormatAction action;
};

// The order here is the order on screen and in formatButtons(). makeToolbar draws its separator in
// front of the bullets entry, so the list formats must stay together behind the inline ones.
constexpr ToolbarEntry kToolbar[] = {
    {"bold", "Bold", FormatAction::bold},
    {"italic", "Italic", FormatAction::italic},
    {"underline", "Underline", FormatAction::underline},
    {"strikethrough", "Strikethrough", FormatAction::strikethrough},
    {"list.bullet", "Bullets", FormatAction::bullets},
    {"list.number", "Numbered", FormatAction::numbered},
};

} // namespace

FinishedRecordingEditor::~FinishedRecordingEditor() {
  // Its question goes with it; only through its own pointer: the window may be tearing its
  // children down by now.
  if (question_) {
    // Hiding takes the question off the screen at once, while the deletion waits for the event
    // loop. The QPointer is already null if the question was destroyed earlier.
    question_->hide();
    question_->deleteLater();
  }
}

// The flow is borrowed and must outlive this widget, since the signal handlers and refresh() use
// it without a check.
FinishedRecordingEditor::FinishedRecordingEditor(FullScreenRecordingFlow& flow, QWidget* parent)
    : QWidget(parent), flow_(flow) {
  // FullScreenRecordingView::mousePressEvent looks for this property: a click on a bare part of
  // this widget counts as a click on empty screen and can close it.
  setProperty("recordingBackdrop", true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeHeader());

  title_ = new QLineEdit(this);
  title_->setPlaceholderText("Title");
  title_->setFrame(false);
  title_->setFont(RecordingPalette::font(20, QFont::Bold));
  title_->setStyleSheet("background: transparent;");
  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(29, 16, 29, 0);
  titleRow->addWidget(title_);
  column->addLayout(titleRow);
  // textEdited is sent for the user's typing and not for setText.
  connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!refreshing_)
      flow_.setEditableTitle(text.toStdString());
  });

  editor_ = new QPlainTextEdit(this);
  editor_->setFrameStyle(QFrame::NoFrame);
  editor_->setFont(RecordingPalette::font(14, QFont::Normal));
  editor_->setStyleSheet("QPlainTextEdit { background: transparent; }");
  editor_->viewport()->setAutoFillBackground(false);
  auto* editorRow = new QHBoxLayout;
  editorRow->setContentsMargins(24, 8, 24, 8);
  editorRow->addWidget(editor_);
  column->addLayout(editorRow, 1);
  // Unlike the title's signal, textChanged is also sent when setPlainText runs, so without the
  // refreshing_ test a refresh would report the flow's own text back as an edit.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_)
      flow_.setEditableText(editor_->toPlainText().toStdString());
  });

  column->addWidget(new EditorRule(Qt::Horizontal, this));
  column->addWidget(makeActions());
}

QWidget* FinishedRecordingEditor::makeHeader() {
  auto* header = new QWidget(this);
  header->setProperty("recordingBackdrop", true);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(24, 20, 24, 0);
  row->setSpacing(8);
  close_ = new RecordingIconButton("xmark", 14, QFont::Medium, RecordingIconButton::Shape::circle,
                                   header);
  close_->setAccessibleName("Close");
  connect(close_, &QAbstractButton::clicked, this, [this] {
    // The question is the window's: the screen may be gone by the time it is answered.
    QPointer<FinishedRecordingEditor> self(this);
    // The lambda holds a QPointer, which turns null if the editor is destroyed first, and then
    // does nothing. A null return leaves question_ as it was.
    if (auto* asked = RecordingDiscardQuestion::closeAfterAsking(*window(), flow_, [self] {
          if (self)
            self->flow_.closeFromDoneFace();
        }))
      question_ = asked;
  });
  row->addWidget(close_);
  // This stretch and the one behind the toolbar share the spare width equally, which keeps the
  // toolbar midway between the two buttons.
  row->addStretch(1);
  row->addWidget(makeToolbar());
  row->addStretch(1);
  more_ = new RecordingIconButton("ellipsis", 18, QFont::DemiBold,
                                  RecordingIconButton::Shape::circle, header);
  more_->setAccessibleName("More");
  menu_ = new QMenu(this);
  connect(more_, &QAbstractButton::clicked, this, [this] {
    // The menu's entries depend on the flow's state at this moment, so they are made anew right
    // before it opens below the button.
    rebuildMenu();
    menu_->popup(more_->mapToGlobal(QPoint(0, more_->height())));
  });
  // Gives menu() its entries before the first click.
  rebuildMenu();
  row->addWidget(more_);
  return header;
}

QWidget* FinishedRecordingEditor::makeToolbar() {
  auto* chip = new ToolbarChip(this);
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(8, 4, 8, 4);
  row->setSpacing(2);
  for (const auto& entry : kToolbar) {
    if (entry.action == FormatAction::bullets) {
      auto* rule = new EditorRule(Qt::Vertical, chip);
      row->addSpacing(4);
      row->addWidget(rule);
      row->addSpacing(4);
    }
    auto* button = new RecordingIconButton(entry.symbol, 13, QFont::Medium,
                                           RecordingIconButton::Shape::square, chip);
    button->setToolTip(entry.tooltip);
    button->setAccessibleName(entry.tooltip);
    const FormatAction action = entry.action;
    // An action that has a marker wraps the text with it; the others go to applyFormat. A new
    // entry in kToolbar takes one of these two ways according to formatMarker.
    connect(button, &QAbstractButton::clicked, this, [this, action] {
      if (auto marker = formatMarker(action))
        flow_.wrapText(*marker);
      else
        flow_.applyFormat(action);
    });
    formats_.push_back(button);
    row->addWidget(button);
  }
  return chip;
}

// Clearing deletes the actions the menu owns. The icons are drawn in the ink colour resolved now,
// so a rebuild also follows a change between light and dark.
void FinishedRecordingEditor::rebuildMenu() {
  menu_->clear();
  const QColor ink = RecordingPalette::resolve(RecordingPalette::textPrimary, *this);
  menu_->addAction(RecordingSymbol::icon("arrow.counterclockwise", ink), "Re-record", this,
                   [this] { flow_.restartRecording(); });
  menu_->addSeparator();
  // The entry offers the view that is not showing at the moment.
  if (flow_.showOriginalTranscript())
    menu_->addAction(RecordingSymbol::icon("sparkles", ink), "Show Enhanced", this,
                     [this] { flow_.toggleOriginalTranscript(); });
  else
    menu_->addAction(RecordingSymbol::icon("doc.plaintext", ink), "Show Original Transcript", this,
                     [this] { flow_.toggleOriginalTranscript(); });
  // A new recording that replaces this one, as Re-record does.
  menu_->addAction(RecordingSymbol::icon("plus.circle", ink), "Add to Recording", this,
                   [this] { flow_.restartRecording(); });
}

QWidget* FinishedRecordingEditor::makeActions() {
  auto* actions = new QWidget(this);
  actions->setProperty("recordingBackdrop", true);
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(32, 16, 32, 16);
  row->setSpacing(8);
  customise_ = new RecordingActionButton("wand.and.stars", "Customise", false, actions);
  connect(customise_, &QAbstractButton::clicked, this, [this] { flow_.customise(); });
  // Without the backend's enhancement there is nothing to re-format with.
  customise_->setVisible(flow_.reformatter() != nullptr);
  calendar_ = new RecordingActionButton("calendar", "Meeting", false, actions);
  connect(calendar_, &QAbstractButton::clicked, this, [this] { flow_.calendarAction(); });
  copy_ = new RecordingActionButton("doc.on.doc", "Copy", false, actions);
  connect(copy_, &QAbstractButton::clicked, this, [this] { flow_.copyText(); });
  save_ = new RecordingActionButton("square.and.arrow.down", "Save", true, actions);
  connect(save_, &QAbstractButton::clicked, this, [this] { flow_.save(); });
  for (auto* button : {customise_, calendar_, copy_, save_})
    row->addWidget(button, 1);
  return actions;
}

// isHidden() reports what was set on the button itself. isVisible() would be false for all of them
// while another face is in front, and the list would come back empty.
std::vector<RecordingActionButton*> FinishedRecordingEditor::shownActions() const {
  std::vector<RecordingActionButton*> shown;
  for (auto* button : {customise_, calendar_, copy_, save_})
    if (!button->isHidden())
      shown.push_back(button);
  return shown;
}

// Safe to repeat at any rate: text and palette are written only where they differ from what the
// controls hold.
void FinishedRecordingEditor::refresh() {
  refreshing_ = true;
  const RecordingState& state = flow_.recordingState();
  title_->setVisible(state.is(RecordingState::Kind::done) && state.title.has_value());
  const QString title = QString::fromStdString(flow_.editableTitle());
  // What the user types comes back through the flow. Setting equal text again would move the
  // cursor to the end during typing.
  if (title_->text() != title)
    title_->setText(title);
  const QString text = QString::fromStdString(flow_.editableText());
  // setPlainText resets the cursor and the undo history, so it runs only when the flow's text
  // really differs from the editor's.
  if (editor_->toPlainText() != text)
    editor_->setPlainText(text);
  const QColor textColour = RecordingPalette::resolve(RecordingPalette::textPrimary, *this);
  // Picks up a change between light and dark. The title takes the same palette, so testing the
  // editor alone covers both.
  if (editor_->palette().color(QPalette::Text) != textColour) {
    QPalette ink = editor_->palette();
    ink.setColor(QPalette::Text, textColour);
    editor_->setPalette(ink);
    title_->setPalette(ink);
  }

  calendar_->setVisible(flow_.calendarEnabled());
  // The count shapes the caption: 0 gives "Meeting", 1 gives "1 Event" and 3 gives "3 Events".
  const size_t events = flow_.detectedEvents().size();
  calendar_->setSymbol(events == 0 ? "calendar" : "calendar.badge.plus");
  calendar_->setCaption(events == 0
                            ? QString("Meeting")
                            : QString::number(events) + " Event" + (events == 1 ? "" : "s"));
  calendar_->setBusy(flow_.isExtractingEvents());
  copy_->setSymbol(flow_.copiedToClipboard() ? "checkmark" : "doc.on.doc");
  copy_->setCaption(flow_.copiedToClipboard() ? "Copied!" : "Copy");
  const bool enhancing = flow_.isEnhancingInline();
  customise_->setEnabled(!enhancing);
  customise_->setBusy(enhancing);
  customise_->setCaption(enhancing ? QString("Working...") : QString("Customise"));
  // Lowered only after the last write; a return added above this line would leave the guard up,
  // and typing would no longer reach the flow.
  refreshing_ = false;
}

} // namespace orv
