/*
 * Builds the form that suits an action's app and keeps it in step with a draft held behind a
 * binding. The constructor picks one build method, adds the closing note and then loads the draft.
 * An edit travels from a widget signal to write(), which changes a copy of the draft, stores it
 * through the binding, reloads the widgets and calls onEdited. Pointers to fields that a form
 * lacks stay null, and reload() and refreshNotices() skip them.
 */
#include "app/meetings/followups/views/FollowUpDraftEditor.h"

#include "app/meetings/followups/FollowUpDraftEditing.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "app/meetings/panel/views/MeetingSymbolView.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv {
namespace {

using Editing = FollowUpDraftEditing;
using Style = MeetingPanelStyle;

// QDateTime counts in milliseconds, so a finer part of the time is cut off: 1.9996 s after the
// epoch becomes 1999 ms.
QDateTime toQDateTime(WallTime time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(ms.count());
}

WallTime toWallTime(const QDateTime& time) {
  return WallTime(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

QColor raisedFill() {
  return Style::textPrimary(0.06);
}

QString roundedBox(const QString& selector, const QColor& stroke = Qt::transparent) {
  // HexArgb writes #AARRGGBB, which Qt style sheets read with its alpha. A plain RGB name would
  // turn the transparent default stroke into solid black.
  return QString("%1 { background: %2; border-radius: 6px; border: 0.5px solid %3; color: %4; }")
      .arg(selector, raisedFill().name(QColor::HexArgb), stroke.name(QColor::HexArgb),
           Style::textPrimary().name(QColor::HexArgb));
}

} // namespace

FollowUpDraftEditor::FollowUpDraftEditor(MeetingAction action, Binding<Draft> draft,
                                         Resolver resolve, QWidget* parent)
    : QWidget(parent), action_(std::move(action)), draft_(std::move(draft)),
      resolve_(std::move(resolve)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(16);
  switch (Editing::editorFor(action_.app)) {
  case Editing::Editor::email:
    buildEmail();
    break;
  case Editing::Editor::event:
    buildEvent();
    break;
  case Editing::Editor::reminder:
    buildReminder();
    break;
  case Editing::Editor::message:
    buildMessage();
    break;
  }
  addClosingNote();
  // Runs last because it fills only the fields that exist by now; it also gives the notices their
  // first visibility.
  reload();
}

void FollowUpDraftEditor::buildEmail() {
  recipient_ = textField("toField", Editing::recipientPlaceholder);
  subject_ = textField("subjectField", "Subject");
  layout_->addWidget(card({{"To", recipient_}, {"Subject", subject_}}));
  // textField() leaves "toField" unconnected, so the recipient gets its own handler here instead
  // of writing to the subject.
  QObject::connect(recipient_, &QLineEdit::textEdited, this, [this](const QString& text) {
    write([&](Draft& d) { d.recipient = text.toStdString(); });
  });
  recipientNotice_ = notice("recipientNotice");
  addBodyEditor("", 260);
}

void FollowUpDraftEditor::buildEvent() {
  subject_ = textField("titleField", "Title");
  starts_ = datePicker("startsPicker");
  ends_ = datePicker("endsPicker");
  layout_->addWidget(card({{"Title", subject_}, {"Starts", starts_}, {"Ends", ends_}}));
  // dateTimeChanged also fires when reload() sets a picker, unlike textEdited, which answers only
  // to the user. The loading_ check in write() keeps such changes from being written back.
  QObject::connect(starts_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
    write([&](Draft& d) { Editing::writeStart(d, toWallTime(t)); });
  });
  QObject::connect(ends_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
    write([&](Draft& d) { Editing::writeEnd(d, toWallTime(t)); });
  });
  placeholderNotice_ = notice("placeholderNotice");
  placeholderNotice_->setText(QString::fromUtf8(Editing::placeholderTimeNotice));
  addBodyEditor("Notes", 180);
}

void FollowUpDraftEditor::buildReminder() {
  subject_ = textField("reminderField", "Reminder");
  std::vector<std::pair<QString, QWidget*>> rows{{"Reminder", subject_}};
  // Without a spoken time the When row is left out altogether. Where shown it is plain text from
  // the action, not a field of the draft.
  if (!action_.whenHint.empty()) {
    auto* when = Style::label(QString::fromStdString(action_.whenHint), 14, Style::textSecondary());
    when->setObjectName("whenText");
    rows.push_back({"When", when});
  }
  layout_->addWidget(card(rows));
  addBodyEditor("Notes", 180);
}

void FollowUpDraftEditor::buildMessage() {
  addBodyEditor("Message", 220);
}

QWidget* FollowUpDraftEditor::card(const std::vector<std::pair<QString, QWidget*>>& rows) {
  auto* box = new QFrame(this);
  box->setObjectName("draftCard");
  box->setStyleSheet(roundedBox("QFrame#draftCard"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Dividers go between rows: three rows get two, a single row none.
    if (i > 0) {
      auto* divider = new QFrame(box);
      divider->setFixedHeight(1);
      divider->setStyleSheet(QString("background: %1;").arg(Style::border().name(QColor::HexArgb)));
      column->addWidget(divider);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* label = Style::label(rows[i].first, 11, Style::textSecondary());
    label->setFixedWidth(56);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(rows[i].second, 1);
    auto* holder = new QWidget(box);
    holder->setMinimumHeight(28);
    // The row layout belongs to no widget until now; installing it makes the holder the parent of
    // the label and the field.
    holder->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);
  }
  return box;
}

QLineEdit* FollowUpDraftEditor::textField(const QString& objectName, const QString& placeholder) {
  auto* field = new QLineEdit(this);
  field->setObjectName(objectName);
  field->setPlaceholderText(placeholder);
  field->setFrame(false);
  field->setFont(Style::font(14));
  field->setStyleSheet(QString("QLineEdit { background: transparent; color: %1; }")
                           .arg(Style::textPrimary().name(QColor::HexArgb)));
  field->setAccessibleName(placeholder);
  // Every field but the recipient's edits the draft's subject, whether it is shown as Subject,
  // Title or Reminder. A field with another meaning must be excluded here too.
  if (objectName != "toField")
    QObject::connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
      write([&](Draft& d) { d.subject = text.toStdString(); });
    });
  return field;
}

QDateTimeEdit* FollowUpDraftEditor::datePicker(const QString& objectName) {
  auto* picker = new QDateTimeEdit(this);
  picker->setObjectName(objectName);
  picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + " " +
                           QLocale().timeFormat(QLocale::ShortFormat));
  picker->setCalendarPopup(true);
  picker->setAccessibleName(objectName == "startsPicker" ? "Starts" : "Ends");
  return picker;
}

// Returns the text label, not the row around it. Adding the label to the row's layout makes the
// row its parent, and refreshNotices() relies on that to hide symbol and text together through
// parentWidget().
QLabel* FollowUpDraftEditor::notice(const QString& objectName) {
  auto* row = new QWidget(this);
  row->setObjectName(objectName);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  line->addWidget(new MeetingSymbolView("exclamationmark.triangle.fill", 11, Style::amber(), 14), 0,
                  Qt::AlignTop);
  auto* label = Style::label("", 11, Style::amber());
  label->setObjectName(objectName + "Text");
  label->setWordWrap(true);
  line->addWidget(label, 1);
  layout_->addWidget(row);
  return label;
}

void FollowUpDraftEditor::addBodyEditor(const QString& caption, int minimumHeight) {
  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  if (!caption.isEmpty())
    column->addWidget(Style::label(caption, 11, Style::textSecondary()));
  body_ = new QPlainTextEdit(this);
  body_->setObjectName("bodyEditor");
  body_->setFont(Style::font(14));
  body_->setMinimumHeight(minimumHeight);
  body_->setAccessibleName(caption.isEmpty() ? "Message" : caption);
  body_->document()->setDocumentMargin(8);
  body_->setStyleSheet(roundedBox("QPlainTextEdit", Style::border()));
  column->addWidget(body_);
  layout_->addLayout(column);
  QObject::connect(body_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_)
      write([&](Draft& d) { d.body = body_->toPlainText().toStdString(); });
  });
}

void FollowUpDraftEditor::addClosingNote() {
  const auto note = Editing::closingNote(action_.app);
  if (!note)
    return;
  auto* label = Style::label(QString::fromStdString(*note), 11, Style::textSecondary());
  label->setObjectName("closingNote");
  label->setWordWrap(true);
  layout_->addWidget(label);
}

// Changes a copy and stores it whole, so fields the change does not touch keep their values. The
// reload afterwards shows what the binding now holds, including whatever writeStart() or
// writeEnd() did to the draft. Calls made while reload() fills the widgets return at once, which
// stops a reload from causing another write.
void FollowUpDraftEditor::write(const std::function<void(Draft&)>& change) {
  if (loading_)
    return;
  Draft draft = draft_.get();
  change(draft);
  draft_.set(draft);
  reload();
  if (onEdited)
    onEdited();
}

void FollowUpDraftEditor::reload() {
  const Draft draft = draft_.get();
  loading_ = true;
  // Setting the text would move the cursor and clear the undo history, so a text field is touched
  // only when it differs. After the user types a letter mid-word, draft and field already agree
  // and the cursor stays put.
  if (subject_ && subject_->text().toStdString() != draft.subject)
    subject_->setText(QString::fromStdString(draft.subject));
  if (recipient_ && recipient_->text().toStdString() != draft.recipient)
    recipient_->setText(QString::fromStdString(draft.recipient));
  if (starts_)
    starts_->setDateTime(toQDateTime(draft.start));
  if (ends_)
    ends_->setDateTime(toQDateTime(draft.end));
  if (body_ && body_->toPlainText().toStdString() != draft.body)
    body_->setPlainText(QString::fromStdString(draft.body));
  loading_ = false;
  refreshNotices();
}

void FollowUpDraftEditor::refreshNotices() {
  const Draft draft = draft_.get();
  if (recipientNotice_) {
    std::optional<std::string> text;
    // The resolver is asked only while the recipient counts as blank; otherwise the text stays
    // unset, which hides the row.
    if (Editing::isBlankRecipient(draft.recipient))
      text = Editing::recipientNotice(draft.recipient, resolve_(action_));
    recipientNotice_->setText(QString::fromStdString(text.value_or("")));
    recipientNotice_->parentWidget()->setVisible(text.has_value());
  }
  if (placeholderNotice_)
    placeholderNotice_->parentWidget()->setVisible(draft.isPlaceholderTime);
}

} // namespace orv
