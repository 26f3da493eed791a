/*
 * Collects typing into delayed commits. Every edit passes through textChanged, which updates the
 * counter, drops the commit that was waiting and schedules a new one if the text differs from
 * prompt_. The owner moves that reference value with setPrompt, which changes what later edits are
 * compared with and leaves a waiting commit alone.
 */
#include "app/settings/views/FormattingPromptEditor.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/FormattingRules.h"
#include "app/settings/views/FormattingPalette.h"
#include "base/Graphemes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv {

FormattingPromptEditor::FormattingPromptEditor(const std::string& prompt,
                                               const std::string& placeholder,
                                               std::function<void(const std::string&)> onCommit,
                                               Executor& timer, QWidget* parent)
    : QWidget(parent), prompt_(prompt), onCommit_(std::move(onCommit)), timer_(timer) {
  const bool dark = Palette::isDark(*this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  editor_ = new QPlainTextEdit(QString::fromStdString(prompt), this);
  editor_->setPlaceholderText(QString::fromStdString(placeholder));
  editor_->setFont(Palette::font(14, QFont::Normal));
  editor_->setMinimumHeight(72);
  editor_->setStyleSheet(
      QString("QPlainTextEdit { background: %1; color: %2; border: 0.5px solid %3;"
              " border-radius: 6px; padding: 4px; }")
          .arg(FormattingPalette::field.resolved(dark).name(QColor::HexArgb),
               Palette::textPrimary.resolved(dark).name(QColor::HexArgb),
               Palette::hairline.resolved(dark).name(QColor::HexArgb)));
  // The style sheet above sets only the normal text colour, so the placeholder gets its own
  // through the palette.
  QPalette placeholderColour = editor_->palette();
  placeholderColour.setColor(QPalette::PlaceholderText, Palette::textTertiary.resolved(dark));
  editor_->setPalette(placeholderColour);
  column->addWidget(editor_);

  auto* footer = new QHBoxLayout();
  footer->setSpacing(8);
  auto* note = new QLabel("Formatting only. A rule never changes what you said.", this);
  note->setFont(Palette::font(10, QFont::Normal));
  note->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textSecondary));
  footer->addWidget(note);
  footer->addStretch(1);
  counter_ = new QLabel(this);
  counter_->setFont(Palette::font(10, QFont::Normal));
  footer->addWidget(counter_);
  column->addLayout(footer);

  connect(editor_, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
  textChanged(); // the counter, and no commit while the text is the stored prompt
}

std::string FormattingPromptEditor::text() const {
  return editor_->toPlainText().toStdString();
}

void FormattingPromptEditor::textChanged() {
  const std::string current = text();
  // Counted in graphemes, not with size(): the string is UTF-8, where a single "é" already takes
  // two bytes.
  const size_t count = Graphemes::count(current);
  counter_->setText(QString("%1/%2").arg(count).arg(FormattingRules::promptLimit));
  // The limit itself is still allowed: at 500 the counter keeps its quiet colour, at 501 it turns
  // to the warning colour. Typing is not stopped.
  counter_->setStyleSheet(FormattingPalette::textStyle(*this, count > FormattingRules::promptLimit
                                                                  ? FormattingPalette::warning
                                                                  : Palette::textTertiary));
  // Cancelled before the comparison. If a letter is typed and deleted again within the delay, the
  // text equals prompt_ once more and the commit holding that letter must not go out.
  pending_.cancel();
  if (current == prompt_)
    return;
  // Edits at 0, 300 and 600 ms give one commit, at about 1000 ms, with the text captured at the
  // last edit.
  pending_ = timer_.postAfter(std::chrono::milliseconds(400), [this, current] {
    // The task is already running, so its handle is let go before the callback, which may lead
    // back into this widget.
    pending_.release();
    if (onCommit_)
      onCommit_(FormattingRules::cleanedPrompt(current));
  });
}

} // namespace orv
