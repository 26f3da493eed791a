/*
 * Shows either the Raw notice or a prompt editor, chosen by present. That method can be called on
 * every redraw: an editor already there is kept with its text and cursor, and only learns the
 * newly stored prompt.
 */
#include "app/settings/views/FormattingPromptSlot.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/FormattingPalette.h"
#include "app/settings/views/FormattingPromptEditor.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

const char* FormattingPromptSlot::rawNoticeText() {
  return "Raw stops the model, so a prompt cannot be read. Accuracy can drop and your saved "
         "words are harder to get right.";
}

FormattingPromptSlot::FormattingPromptSlot(std::string placeholder,
                                           std::function<void(const std::string&)> onCommit,
                                           Executor& timer, QWidget* parent)
    : QWidget(parent), placeholder_(std::move(placeholder)), onCommit_(std::move(onCommit)),
      timer_(timer) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  rawNotice_ = new QLabel(rawNoticeText(), this);
  rawNotice_->setFont(Palette::caption());
  rawNotice_->setWordWrap(true);
  rawNotice_->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textSecondary));
  rawNotice_->hide();
  column->addWidget(rawNotice_);
}

void FormattingPromptSlot::present(FormattingRules::Style style, const std::string& prompt) {
  const bool raw = style == FormattingRules::Style::raw;
  rawNotice_->setVisible(raw);
  if (raw) {
    // Deleting at once matters, as deleteLater would leave the delayed commit able to fire in
    // between. With no editor, deleting null does nothing, so repeated calls with Raw are
    // harmless.
    delete editor_; // cancels a pending commit
    editor_ = nullptr;
    return;
  }
  if (editor_) {
    editor_->setPrompt(prompt);
    return;
  }
  // The placeholder and callback stay in members and are copied here, because leaving Raw creates
  // a new editor each time.
  editor_ = new FormattingPromptEditor(prompt, placeholder_, onCommit_, timer_, this);
  layout()->addWidget(editor_);
}

} // namespace orv
