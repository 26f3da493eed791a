#pragma once

#include "app/settings/SettingsCategory.h"
#include "app/shell/views/PlaceholderScreen.h"

#include <QPointer>

namespace orv {

class AppState;
class SettingsView;

// The main window's content (sidebar, sections, note library) and, while the Settings item is
// selected, the settings pane filling it. Asking for the settings (`AppState.showSettings`)
// selects that item and opens the pane on the category it showed last.
class MainView final : public PlaceholderScreen {
  Q_OBJECT
public:
  explicit MainView(AppState& state, QWidget* parent = nullptr);
  ~MainView() override;

  // Shows the state's account and notes and opens or closes the settings pane.
  void refresh();
  SettingsView* settingsView() const;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void openSettings();
  void closeSettings();

  AppState& state_;
  QPointer<SettingsView> settings_;
  SettingsCategory settingsCategory_ = SettingsCategory::general;
  bool refreshing_ = false;
};

} // namespace orv
