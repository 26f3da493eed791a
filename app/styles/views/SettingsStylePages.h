#pragma once

#include "app/styles/views/StylesSettingsView.h"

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
  // Each application's style and the person styles (StylesSettingsView), made afresh each time
  // the page is built.
  static QWidget* stylesPage(const StylesSettingsView::Environment& environment);
  // The Styles page's lead: the configured keys and who writes (a local model or the rules).
  static std::string stylesPageSubtitle(const SettingsStore& settings);
};

} // namespace orv
