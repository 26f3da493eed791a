#pragma once

#include "app/settings/FormattingRulesStore.h"
#include "base/Executor.h"

#include <QWidget>

class QLabel;

namespace orv {

class DesktopEntries;
class FormattingPlacesEditor;
class FormattingPromptSlot;
class FormattingStylePicker;
class FormattingSymbolButton;
class SettingsToggle;
class Workspace;

// The editor of one rule of the user's own: its name with the missing-place warning, an on/off
// switch, a delete control, the style picker, the prompt (or the Raw notice) and its places.
// Each control changes only its own field of the rule as the store holds it then.
class FormattingCustomRuleEditor : public QWidget {
  Q_OBJECT
public:
  using Rule = FormattingRules::Rule;
  FormattingCustomRuleEditor(const Rule& rule, FormattingRulesStore& store, Executor& timer,
                             const Workspace& workspace, const DesktopEntries& entries,
                             QWidget* parent = nullptr);
  void setRule(const Rule& rule);
  const Rule& rule() const { return rule_; }

  QLabel* title() const { return title_; }
  QLabel* missingPlaceWarning() const { return warning_; }
  SettingsToggle* enabledSwitch() const { return switch_; }
  FormattingSymbolButton* deleteButton() const { return delete_; }
  FormattingStylePicker* stylePicker() const { return picker_; }
  FormattingPromptSlot* promptSlot() const { return prompt_; }
  FormattingPlacesEditor* placesEditor() const { return places_; }

private:
  void changeStored(const std::function<void(Rule&)>& change);

  Rule rule_;
  FormattingRulesStore& store_;
  QLabel* title_;
  QLabel* warning_;
  SettingsToggle* switch_;
  FormattingSymbolButton* delete_;
  FormattingStylePicker* picker_;
  FormattingPromptSlot* prompt_;
  FormattingPlacesEditor* places_;
};

} // namespace orv
