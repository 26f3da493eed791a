#pragma once

#include <QWidget>

#include <functional>

namespace orv {

class Clock;
class IntegrationManager;
class SettingsStore;

// The settings pane's Styles and Apps pages: a heading over the view of the styles it hosts.
struct SettingsStylePages {
  struct Environment {
    SettingsStore& settings;
    IntegrationManager& integrations;
    const Clock& clock;
    bool reduceMotion = false;
    // Opens Your Words from its row; none: no row.
    std::function<void()> openYourWords = {};
  };
  // The per-application writing guides.
  static QWidget* appStylesPage(const Environment& environment);
  // The people's styles; their settings view is not built yet, so a labelled placeholder holds
  // its place.
  static QWidget* stylesPage();
};

} // namespace orv
