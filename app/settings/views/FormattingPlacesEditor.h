#pragma once

#include "app/settings/FormattingRulesStore.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace orv {

class DesktopEntries;
class FormattingChipFlow;
class SoftButton;
class Workspace;

// Where a rule applies: its places as removable chips, an "Add app" menu of the running
// applications and a site field with "Add site". Every addition and removal goes to the store
// at once. The typed site and its error are the editor's own; the chips follow the rule handed
// in by setRule after each store change.
class FormattingPlacesEditor : public QWidget {
  Q_OBJECT
public:
  using Rule = FormattingRules::Rule;
  struct AppChoice {
    std::string name; // the application's name, else its identifier, else "App"
    std::string bundleIdentifier;
    std::optional<std::string> localizedName; // as the workspace reports it, for its icon
  };

  FormattingPlacesEditor(const Rule& rule, FormattingRulesStore& store, const Workspace& workspace,
                         const DesktopEntries& entries, QWidget* parent = nullptr);
  void setRule(const Rule& rule);

  // The menu's only item, not choosable, while no other application runs.
  static constexpr const char* noAppsText = "No other apps are open";
  // The example host of the site field's prompt and of its error.
  static const char* exampleHost();
  // The regular running applications with an identifier, ours left out, sorted by name
  // ignoring case.
  static std::vector<AppChoice> runningAppChoices(const Workspace& workspace);

  void addSite();
  void addApp(const std::string& bundleIdentifier);

  FormattingChipFlow* chipFlow() const { return chipFlow_; }
  QMenu* addAppMenu() const { return menu_; }
  QToolButton* addAppButton() const { return menuButton_; }
  QLineEdit* siteField() const { return siteField_; }
  SoftButton* addSiteButton() const { return addSiteButton_; }
  QLabel* hostErrorLabel() const { return hostErrorLabel_; }
  const std::optional<std::string>& hostError() const { return hostError_; }

private:
  void rebuildChips();
  void rebuildMenu();
  void setHostError(std::optional<std::string> error);

  Rule rule_;
  FormattingRulesStore& store_;
  const Workspace& workspace_;
  const DesktopEntries& entries_;
  std::optional<std::string> hostError_;
  QVBoxLayout* column_;
  FormattingChipFlow* chipFlow_ = nullptr;
  QToolButton* menuButton_;
  QMenu* menu_;
  QLineEdit* siteField_;
  SoftButton* addSiteButton_;
  QLabel* hostErrorLabel_;
};

} // namespace orv
