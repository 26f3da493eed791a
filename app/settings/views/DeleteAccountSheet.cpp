/*
 * Shows the sheet where a user types a word to confirm deleting the account, then passes the
 * choice to the owner through callbacks. The sheet deletes nothing itself and doesn't close
 * itself. What it shows follows from its inputs_ copy: typing and the setters write the text,
 * error or deleting flag there, then restyle() derives colours, enabled state, spinner and error
 * line from it. Both cancel buttons and Escape end in onCancel, while onDelete runs only for a
 * confirmed text with no deletion under way.
 */
#include "app/settings/views/DeleteAccountSheet.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsSpinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace orv {
namespace {

// Shared by body text, field, error line and button row so their edges line up. It must fit inside
// the sheet's margins: 440 - 2 * 24 leaves 392.
constexpr int sheetBlockWidth = 360;

// HexArgb keeps the alpha channel, so translucent palette colours survive the trip through a style
// sheet. The result is a fixed string for the light or dark state at the time of the call.
QString sheetColour(const QWidget& widget, const PaletteColor& colour) {
  return colour.resolved(Palette::isDark(widget)).name(QColor::HexArgb);
}

QLabel* sheetLabel(const QString& text, double points, QFont::Weight weight,
                   const PaletteColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Palette::font(points, weight));
  label->setStyleSheet(QString("color: %1").arg(sheetColour(*label, colour)));
  return label;
}

// A wrapped label centred in the column would get its own narrow guess of a width and the
// height of that guess (the dialog asks no height for its width): it wraps at the block's width
// and is as tall as its lines.
void fitToBlock(QLabel* label) {
  // Call this after font, word wrap and text are set, since the height is measured from them.
  // Empty text gets height 0 rather than that of a blank line.
  label->setFixedWidth(sheetBlockWidth);
  label->setFixedHeight(label->text().isEmpty() ? 0 : label->heightForWidth(sheetBlockWidth));
}

} // namespace

// Each callback in the inputs may be left unset; it is tested before it is called. The inputs may
// also start with text, an error or a deletion already running, which the closing restyle() shows.
DeleteAccountSheet::DeleteAccountSheet(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName("DeleteAccountSheet");
  setFixedWidth(440);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Palette::surface.resolved(Palette::isDark(*this)));
  setPalette(palette);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(20);

  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch(1);
  close_ = new QPushButton(QString::fromUtf8("\u2715"), this);
  close_->setFlat(true);
  close_->setObjectName("closeWithoutDeleting");
  close_->setAccessibleName("Close without deleting");
  close_->setFont(Palette::font(18, QFont::DemiBold));
  close_->setStyleSheet(QString("QPushButton { border: none; color: %1; }")
                            .arg(sheetColour(*this, Palette::textSecondary)));
  connect(close_, &QPushButton::clicked, this, [this] {
    if (inputs_.onCancel)
      inputs_.onCancel();
  });
  closeRow->addWidget(close_);
  column->addLayout(closeRow);

  column->addWidget(new SettingsGlyph("trash.fill", 30, Palette::danger, this), 0,
                    Qt::AlignHCenter);
  auto* title = sheetLabel("Delete Account", 20, QFont::Bold, Palette::textPrimary, this);
  title->setAccessibleDescription("heading");
  column->addWidget(title, 0, Qt::AlignHCenter);
  auto* body = sheetLabel("This permanently removes your account, every note in it, and your "
                          "recordings. It cannot be undone.",
                          14, QFont::Normal, Palette::textSecondary, this);
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignHCenter);
  fitToBlock(body);
  column->addWidget(body, 0, Qt::AlignHCenter);

  auto* block = new QWidget(this);
  block->setFixedWidth(sheetBlockWidth);
  auto* blockColumn = new QVBoxLayout(block);
  blockColumn->setContentsMargins(0, 0, 0, 0);
  blockColumn->setSpacing(8);
  blockColumn->addWidget(
      sheetLabel("Type delete to confirm", 11, QFont::Medium, Palette::textSecondary, block));
  field_ = new QLineEdit(QString::fromStdString(inputs_.text), block);
  field_->setFixedHeight(36);
  field_->setFont(Palette::font(14, QFont::Normal));
  field_->setAccessibleName("Type the word delete to confirm deleting your account");
  // These are only requests to the input method; a capitalised word still passes, because
  // isConfirmed() ignores case.
  field_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // textEdited fires for the user's edits but not for setText() from code, so the owner isn't told
  // of its own changes. The text is stored before the callback and restyled after it, so an owner
  // that answers with setText() has its version shown.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
    inputs_.text = text.toStdString();
    if (inputs_.onTextChanged)
      inputs_.onTextChanged(inputs_.text);
    restyle();
  });
  blockColumn->addWidget(field_);
  column->addWidget(block, 0, Qt::AlignHCenter);

  error_ = sheetLabel("", 11, QFont::Normal, Palette::danger, this);
  error_->setObjectName("deleteAccountError");
  error_->setWordWrap(true);
  error_->setAlignment(Qt::AlignHCenter);
  column->addWidget(error_, 0, Qt::AlignHCenter);

  auto* buttons = new QWidget(this);
  buttons->setMaximumWidth(sheetBlockWidth);
  buttons->setMinimumWidth(sheetBlockWidth);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  keep_ = new QPushButton("Keep Account", buttons);
  keep_->setFixedHeight(36);
  keep_->setFont(Palette::font(14, QFont::DemiBold));
  keep_->setStyleSheet(
      QString("QPushButton { color: %1; border: 1px solid %2; border-radius: 6px; "
              "background: transparent; }")
          .arg(sheetColour(*this, Palette::textPrimary), sheetColour(*this, Palette::hairline)));
  connect(keep_, &QPushButton::clicked, this, [this] {
    if (inputs_.onCancel)
      inputs_.onCancel();
  });
  row->addWidget(keep_, 1);
  // The button has no text of its own: spinner and label are children laid out on its face, hence
  // the explicit accessible name.
  delete_ = new QPushButton(buttons);
  delete_->setObjectName("deleteAccountButton");
  delete_->setAccessibleName("Delete Account");
  delete_->setFixedHeight(36);
  auto* face = new QHBoxLayout(delete_);
  face->setContentsMargins(0, 0, 0, 0);
  face->setSpacing(4);
  face->addStretch(1);
  spinner_ = new SettingsSpinner(Qt::white, 12, delete_);
  face->addWidget(spinner_);
  auto* deleteLabel = new QLabel("Delete Account", delete_);
  deleteLabel->setObjectName("deleteLabel");
  deleteLabel->setFont(Palette::font(14, QFont::DemiBold));
  // The label lies on top of the button and would otherwise be the target of clicks meant for it.
  deleteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  face->addWidget(deleteLabel);
  face->addStretch(1);
  // The click doesn't set isDeleting; the owner does that through setIsDeleting(true), which
  // disables the button against a second request.
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (isConfirmed() && !inputs_.isDeleting && inputs_.onDelete)
      inputs_.onDelete();
  });
  row->addWidget(delete_, 1);
  column->addWidget(buttons, 0, Qt::AlignHCenter);
  // Return in the field presses nothing.
  for (QPushButton* button : {close_, keep_, delete_})
    button->setAutoDefault(false);
  // Must come last: it touches the field, the delete button, the spinner and the error label,
  // which all have to exist by now.
  restyle();
}

// Trims both ends and lowercases, then demands the exact word: " Delete\n" passes, "delete me"
// doesn't. For all-blank text begin reaches the end, the backward search gets an empty range, and
// the word is empty. The lambdas take unsigned char because isspace and tolower are undefined for
// negative values, which UTF-8 bytes can be as plain char.
bool DeleteAccountSheet::isConfirmed(const std::string& text) {
  // The white-space-and-newline set, ASCII part; the word itself is ASCII.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), blank).base();
  std::string word(begin, end);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return word == "delete";
}

bool DeleteAccountSheet::isConfirmed() const {
  return isConfirmed(inputs_.text);
}

void DeleteAccountSheet::setText(const std::string& text) {
  inputs_.text = text;
  // QLineEdit::setText moves the cursor to the end and drops the undo history, so an owner echoing
  // back what was just typed must not trigger it.
  if (field_->text().toStdString() != text)
    field_->setText(QString::fromStdString(text));
  restyle();
}

void DeleteAccountSheet::setErrorMessage(const std::string& message) {
  inputs_.errorMessage = message;
  restyle();
}

void DeleteAccountSheet::setIsDeleting(bool deleting) {
  inputs_.isDeleting = deleting;
  restyle();
}

void DeleteAccountSheet::keyPressEvent(QKeyEvent* event) {
  // Escape keeps the account in every state, the deletion's included.
  if (event->key() == Qt::Key_Escape) {
    // Goes through the button so Escape shares its handler. click() does nothing on a disabled
    // button, so keep_ has to stay enabled during a deletion too.
    keep_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Brings the widgets in line with inputs_; call it after each change there. It only reads the
// inputs and calls no callback, so repeating it is harmless.
void DeleteAccountSheet::restyle() {
  const bool confirmed = isConfirmed();
  const QString red = sheetColour(*this, Palette::danger);
  field_->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                "border-radius: 6px; padding: 0 12px; }")
                            .arg(sheetColour(*this, Palette::panelFill),
                                 sheetColour(*this, Palette::textPrimary),
                                 confirmed ? red : sheetColour(*this, Palette::hairline)));
  field_->setProperty("confirmed", confirmed);
  // One colour for the label and the spinner: white on the red button once confirmed, secondary
  // text on the plain panel fill before that.
  const QString content =
      confirmed ? QString("#FFFFFFFF") : sheetColour(*this, Palette::textSecondary);
  delete_->setStyleSheet(
      QString("QPushButton { background: %1; border: none; border-radius: 6px; } QLabel { color: "
              "%2; }")
          .arg(confirmed ? red : sheetColour(*this, Palette::panelFill), content));
  // The cast relies on the constructor having put a SettingsSpinner in spinner_. QColor reads back
  // the same #AARRGGBB form that sheetColour() writes.
  static_cast<SettingsSpinner*>(spinner_)->setColour(QColor(content));
  spinner_->setVisible(inputs_.isDeleting);
  // With "delete" typed the button is enabled; once isDeleting is set it is disabled but stays
  // red, with the spinner showing.
  delete_->setEnabled(confirmed && !inputs_.isDeleting);
  error_->setText(QString::fromStdString(inputs_.errorMessage));
  // Measured after the new text is in, or a longer message would be cut to the old height. An
  // empty message is also hidden, so the column keeps no spacing for it.
  fitToBlock(error_);
  error_->setVisible(!inputs_.errorMessage.empty());
}

} // namespace orv
