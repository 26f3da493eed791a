/*
 * Collects one pasted message and passes it to onAdd, or reports a cancel through onCancel. The
 * dialog does not close itself on either path: closing it is left to the callbacks.
 */
#include "app/styles/views/PasteMessageSheet.h"

#include "app/styles/views/StyleSheetParts.h"
#include "base/UnicodeText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

PasteMessageSheet::PasteMessageSheet(PersonStyle person,
                                     std::function<void(const std::string&)> onAdd,
                                     std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), person_(std::move(person)), onAdd_(std::move(onAdd)),
      onCancel_(std::move(onCancel)) {
  setObjectName("pasteMessageSheet");
  auto* column = StyleSheetParts::column(this, 460, 12);
  column->addWidget(StyleSheetParts::title("Paste a " + person_.name + " message", this));
  column->addWidget(StyleSheetParts::caption(
      "Paste one whole message the way you would send it there, exactly as written. Emojis and "
      "line breaks count.",
      this));
  editor_ = StyleSheetParts::editor(220, this);
  column->addWidget(editor_);
  cancel_ = new QPushButton("Cancel");
  add_ = new QPushButton("Add message");
  column->addWidget(StyleSheetParts::buttonRow(cancel_, add_, this));
  add_->setEnabled(false);
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    // Text of spaces and line breaks alone, such as "  \n", keeps the button disabled. Trimming
    // serves this test only; add() passes the text on as typed.
    add_->setEnabled(
        !UnicodeText::trimmedWhitespaceAndNewlines(editor_->toPlainText().toStdString()).empty());
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(add_, &QPushButton::clicked, this, [this] { add(); });
}

void PasteMessageSheet::setText(const std::string& text) {
  // Setting the text emits textChanged, so the add button follows here too.
  editor_->setPlainText(QString::fromStdString(text));
}

void PasteMessageSheet::add() {
  // Covers calls that do not come from a click, so blank text never reaches onAdd_.
  if (!add_->isEnabled())
    return;
  if (onAdd_)
    onAdd_(editor_->toPlainText().toStdString());
}

// Esc and the window's close button arrive here as well as "Cancel". QDialog's own reject() is not
// called, so with no onCancel_ the dialog stays open.
void PasteMessageSheet::reject() {
  if (onCancel_)
    onCancel_();
}

} // namespace orv
