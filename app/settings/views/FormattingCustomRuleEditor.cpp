/*
 * Edits one stored rule through a set of controls. Changes flow out through `changeStored`, which
 * writes a single field to the store, and flow in through `setRule`, which refreshes every
 * control. The editor's own copy, `rule_`, changes only in `setRule`; edits use it just for the
 * rule's id.
 */
#include "app/settings/views/FormattingCustomRuleEditor.h"

#include "app/dictation/take/views/Palette.h"
#include "app/settings/views/FormattingPalette.h"
#include "app/settings/views/FormattingPlacesEditor.h"
#include "app/settings/views/FormattingPromptSlot.h"
#include "app/settings/views/FormattingStylePicker.h"
#include "app/settings/views/FormattingSymbolButton.h"
#include "app/settings/views/SettingsToggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

// The store is kept by reference and must outlive the editor.
FormattingCustomRuleEditor::FormattingCustomRuleEditor(const Rule& rule,
                                                       FormattingRulesStore& store, Executor& timer,
                                                       const Workspace& workspace,
                                                       const DesktopEntries& entries,
                                                       QWidget* parent)
    : QWidget(parent), rule_(rule), store_(store) {
  setObjectName(QString::fromStdString(rule.id));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);

  auto* header = new QHBoxLayout();
  header->setSpacing(12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  title_ = new QLabel(this);
  title_->setFont(Palette::font(14, QFont::DemiBold));
  title_->setStyleSheet(FormattingPalette::textStyle(*this, Palette::textPrimary));
  texts->addWidget(title_);
  warning_ =
      new QLabel("A specific rule needs at least one place. Add an app or a site below.", this);
  warning_->setFont(Palette::caption());
  warning_->setWordWrap(true);
  warning_->setStyleSheet(FormattingPalette::textStyle(*this, FormattingPalette::warning));
  texts->addWidget(warning_);
  header->addLayout(texts, 1);
  header->addSpacing(12);
  switch_ = new SettingsToggle(QString::fromStdString(rule.name + " rule"), rule.isEnabled, this);
  // `toggled` also fires when code changes the switch, not only on a click, which is why `setRule`
  // blocks its signals.
  connect(switch_, &QAbstractButton::toggled, this,
          [this](bool on) { changeStored([on](Rule& r) { r.isEnabled = on; }); });
  header->addWidget(switch_, 0, Qt::AlignVCenter);
  delete_ = new FormattingSymbolButton("trash", 12, QFont::DemiBold, Palette::mutedText,
                                       FormattingPalette::field, 26, this);
  connect(delete_, &QAbstractButton::clicked, this, [this] { store_.remove(rule_); });
  header->addWidget(delete_, 0, Qt::AlignVCenter);
  column->addLayout(header);

  picker_ = new FormattingStylePicker(
      rule.style,
      [this](FormattingRules::Style style) { changeStored([style](Rule& r) { r.style = style; }); },
      this);
  column->addWidget(picker_);
  prompt_ = new FormattingPromptSlot(
      "How this app or site should be written. Formatting only.",
      [this](const std::string& prompt) { changeStored([prompt](Rule& r) { r.prompt = prompt; }); },
      timer, this);
  column->addWidget(prompt_);
  places_ = new FormattingPlacesEditor(rule, store, workspace, entries, this);
  column->addWidget(places_);
  // Comes last because it touches every control made above; it also fills in the title, the
  // warning's visibility and the accessible names, which are not set before.
  setRule(rule);
}

void FormattingCustomRuleEditor::setRule(const Rule& rule) {
  rule_ = rule;
  title_->setText(QString::fromStdString(rule.name));
  // The warning shows exactly while the rule has no place, whether or not the rule is switched on.
  warning_->setVisible(rule.scopes.empty());
  {
    // Without the blocker, showing a rule with a different on/off state would write that state
    // straight back to the store. The blocker ends with this block.
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(rule.isEnabled);
  }
  switch_->setAccessibleName(QString::fromStdString(rule.name + " rule"));
  delete_->setAccessibleName(QString::fromStdString("Delete " + rule.name));
  picker_->setStyle(rule.style);
  prompt_->present(rule.style, rule.prompt);
  places_->setRule(rule);
}

// Applies the change to a fresh copy from the store, not to `rule_`, which may be older. If the
// prompt was edited and the style is picked next, writing `rule_` back could bring the old prompt
// back; this way only the style differs.
void FormattingCustomRuleEditor::changeStored(const std::function<void(Rule&)>& change) {
  auto stored = store_.rule(rule_.id);
  if (!stored)
    return; // deleted meanwhile
  change(*stored);
  store_.update(*stored);
}

} // namespace orv
