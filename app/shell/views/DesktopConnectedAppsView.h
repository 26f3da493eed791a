#pragma once

#include "app/settings/SettingsCategory.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QScrollArea;

namespace orv {

class IntegrationManager;
class ShellButtonBody;

// The main window's page of the integrations the application knows, with their connection
// status, and two rows to the agent and contacts settings. It connects nothing itself: every
// action opens the settings at a category and, where given, a section.
class DesktopConnectedAppsView : public QWidget {
  Q_OBJECT
public:
  using OpenSettings = std::function<void(SettingsCategory, std::optional<std::string>)>;

  // `calendarOn` reads the Calendar switch of the Plugins page; empty: on.
  DesktopConnectedAppsView(IntegrationManager& integrationManager, OpenSettings openSettings,
                           std::function<bool()> calendarOn = {}, QWidget* parent = nullptr);
  ~DesktopConnectedAppsView() override;

  // Redraws the plugin rows from the registry; runs on each of its change notices.
  void rebuild();

  QScrollArea* scrollArea() const { return scroll_; }

private:
  QWidget* buildHeader();
  QWidget* buildPluginRow(size_t index);
  ShellButtonBody* buildSettingsRow(const char* symbol, const char* title, const char* subtitle,
                                    SettingsCategory category, std::optional<std::string> section);

  IntegrationManager& integrationManager_;
  OpenSettings openSettings_;
  std::function<bool()> calendarOn_;
  uint64_t changedConnection_ = 0;
  QScrollArea* scroll_;
  QWidget* pluginsCard_;
  QBoxLayout* pluginsLayout_;
};

} // namespace orv
