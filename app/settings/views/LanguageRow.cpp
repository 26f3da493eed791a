/*
 * Shows the chosen transcription language and lets the user search for another. The choice, the
 * search text and whether the list is open live in the shared SettingsViewState, and the widgets
 * are drawn from it. A click on the button runs toggle(), a click on an entry runs choose(), and
 * the entries are built anew at each opening and each change of the search text. The state and the
 * settings are held by reference, so both must outlive the row.
 */
#include "app/settings/views/LanguageRow.h"

#include "app/design/views/AppearanceFollower.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/SettingsViewState.h"
#include "app/settings/TranscriptionLanguage.h"
#include "app/settings/views/SettingsPickerButton.h"
#include "app/settings/views/SettingsPickerEntry.h"
#include "app/settings/views/SettingsPickerPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv {

LanguageRow::LanguageRow(SettingsViewState& state, SettingsStore& settings, LanguageNote note,
                         QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings), languageNote_(std::move(note)) {
  setObjectName("LanguageRow");
  button_ = new SettingsPickerButton("Transcription language", false, this);
  connect(button_, &QAbstractButton::clicked, this, [this] { toggle(); });
  auto* row = SettingsPickerButton::pickerRow(
      "globe", "Transcription Language", "The language you speak when recording", button_, this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addLayout(row);
  note_ = new QLabel(this);
  note_->setObjectName("languageNote");
  note_->setWordWrap(true);
  note_->setContentsMargins(55, 0, 0, 0); // under the row's title, past its symbol
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  note_->setFont(Palette::font(12, QFont::Normal));
  AppearanceFollower::attach(note_, [this] {
    note_->setStyleSheet(
        "color: " + Palette::textSecondary.resolved(Palette::isDark(*note_)).name(QColor::HexArgb));
  });
  column->addWidget(note_);
  // When the popover runs this callback the flag goes back to false, so the next click on the
  // button opens the list instead of hiding it.
  popover_ = new SettingsPickerPopover(
      {"Transcription Language", "Search languages", "No languages found", ""}, 320, 360,
      [this] { state_.showLanguagePicker = false; }, this);
  popover_->attach(button_);
  // Set before textChanged is connected, so restoring an earlier search neither writes the state
  // again nor builds the entries.
  popover_->searchField()->setText(QString::fromStdString(state_.languageSearch));
  connect(popover_->searchField(), &QLineEdit::textChanged, this, [this](const QString& text) {
    state_.languageSearch = text.toStdString();
    fillPopover();
  });
  showChoice();
}

void LanguageRow::toggle() {
  state_.showLanguagePicker = !state_.showLanguagePicker;
  if (state_.showLanguagePicker) {
    fillPopover();
    popover_->showBelow(button_);
  } else {
    popover_->hide();
  }
}

// The state has to be written before showChoice(), which reads the language from it for both the
// button and the note.
void LanguageRow::choose(const std::string& code) {
  state_.selectedLanguage = code;
  settings_.set("transcriptionLanguage", code);
  state_.showLanguagePicker = false;
  popover_->hide();
  showChoice();
}

void LanguageRow::showChoice() {
  // The note function may be empty, as it is by default. That counts as having nothing to report,
  // since calling it would throw.
  const auto note = languageNote_ ? languageNote_(state_.selectedLanguage) : std::nullopt;
  note_->setText(QString::fromStdString(note.value_or("")));
  note_->setAccessibleName(note_->text());
  // Only a missing note hides the label; an empty string would still count as present.
  note_->setVisible(note.has_value());
  button_->setChoice(
      QString::fromStdString(TranscriptionLanguage::displayName(state_.selectedLanguage)),
      QString::fromStdString(TranscriptionLanguage::accessibilityValue(state_.selectedLanguage)));
}

void LanguageRow::fillPopover() {
  std::vector<SettingsPickerEntry*> entries;
  const auto languages = TranscriptionLanguage::filtered(state_.languageSearch);
  for (const auto& language : languages) {
    auto* entry = new SettingsPickerEntry(
        {language.name, language.variant, false, language.code == state_.selectedLanguage});
    // The list of languages is local to this call, so each handler carries its own copy of the
    // code for a later click.
    connect(entry, &QAbstractButton::clicked, this, [this, code = language.code] { choose(code); });
    entries.push_back(entry);
  }
  popover_->setEntries(entries, languages.empty());
}

} // namespace orv
