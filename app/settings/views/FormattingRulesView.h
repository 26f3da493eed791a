#pragma once

#include "app/settings/FormattingRulesStore.h"
#include "base/Executor.h"
#include "base/Signal.h"

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orv {

class DesktopEntries;
class FormattingCustomRuleEditor;
class FormattingPlacesEditor;
class FormattingPromptSlot;
class FormattingStylePicker;
class SettingsCard;
class SettingsToggle;
class SoftButton;
class Workspace;

// The formatting rules page: the all-apps rule, the built-in e-mail rule and the user's own
// rules, with a row to add one. It keeps no copy of a rule: every redraw reads the store, and
// every control sends a changed copy of the rule as the store holds it then. A failed save is
// shown in one warning line until a save succeeds. Main thread only.
class FormattingRulesView : public QWidget {
  Q_OBJECT
public:
  using Rule = FormattingRules::Rule;
  // Absent pieces are the application's own (the timer must be given).
  struct Environment {
    FormattingRulesStore* store = nullptr;
    Executor* timer = nullptr; // runs the prompts' delayed commits on the main thread
    const Workspace* workspace = nullptr;
    const DesktopEntries* entries = nullptr;
  };

  explicit FormattingRulesView(Environment environment, QWidget* parent = nullptr);
  ~FormattingRulesView() override;

  // The content of one custom rule's card.
  FormattingCustomRuleEditor* customRuleEditor(const Rule& rule);

  // Reads the store again (also run on each of its changes).
  void redraw();
  void add();
  void cancel();

  FormattingStylePicker* allAppsPicker() const { return allAppsPicker_; }
  FormattingPromptSlot* allAppsPrompt() const { return allAppsPrompt_; }
  SettingsCard* emailCard() const { return emailCard_; }
  SettingsToggle* emailSwitch() const { return emailSwitch_; }
  QLabel* emailWording() const { return emailWording_; }
  FormattingStylePicker* emailPicker() const { return emailPicker_; }
  FormattingPlacesEditor* emailPlaces() const { return emailPlaces_; }
  // The custom rules' cards in page order, each named by its rule's id.
  std::vector<SettingsCard*> customCards() const;
  FormattingCustomRuleEditor* customEditor(const std::string& id) const;
  SettingsCard* noRulesCard() const { return noRulesCard_; }
  SoftButton* addRuleButton() const { return addRuleButton_; }
  SettingsCard* newRuleRow() const { return newRuleRow_; }
  QLineEdit* newRuleField() const { return newRuleField_; }
  QPushButton* addButton() const { return addButton_; }
  SoftButton* cancelButton() const { return cancelButton_; }
  QLabel* saveErrorLine() const { return saveError_; }

private:
  QVBoxLayout* section(QVBoxLayout* page, const char* title, int spacing);
  void buildAllApps(QVBoxLayout* page);
  void buildEmail(QVBoxLayout* page);
  void buildOwnRules(QVBoxLayout* page);
  void redrawCustomRules();
  void changeStored(const std::string& id, const std::function<void(Rule&)>& change);
  void setShowingNewRule(bool on);
  // Scrolls the settings page, when there is one around this page, to show `widget`.
  void bringIntoView(QWidget* widget);
  Rule ruleOfLayer(Rule::Layer layer) const;

  Environment env_;
  FormattingRulesStore& store_;
  Signal<>::Connection storeConnection_;
  std::string allAppsId_, emailId_;
  QLabel* saveError_ = nullptr;
  FormattingStylePicker* allAppsPicker_ = nullptr;
  FormattingPromptSlot* allAppsPrompt_ = nullptr;
  SettingsCard* emailCard_ = nullptr;
  SettingsToggle* emailSwitch_ = nullptr;
  QLabel* emailWording_ = nullptr;
  FormattingStylePicker* emailPicker_ = nullptr;
  FormattingPlacesEditor* emailPlaces_ = nullptr;
  QVBoxLayout* customColumn_ = nullptr;
  std::map<std::string, SettingsCard*> customCards_;
  SettingsCard* noRulesCard_ = nullptr;
  SoftButton* addRuleButton_ = nullptr;
  SettingsCard* newRuleRow_ = nullptr;
  QLineEdit* newRuleField_ = nullptr;
  QPushButton* addButton_ = nullptr;
  SoftButton* cancelButton_ = nullptr;
};

} // namespace orv
