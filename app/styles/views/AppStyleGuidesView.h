#pragma once

#include "app/styles/AppTileGroup.h"
#include "app/styles/views/AppTile.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace orv {

class AppTileButton;
class AppTileDetailPanel;
class AppTileGridLayout;
class AppTileTransition;
class Clock;
class IntegrationManager;
class SettingsStore;

// The app writing styles page: every destination dictation knows (built-in applications and
// sites, the applications the user added) as tiles in sections by kind, with sites folded into
// their application's tile and integration accounts of no destination as tiles of their own. A
// pressed tile opens its panel under its row (tone, style examples, accounts); pressing it again
// or the panel's close button closes it. Main thread only.
class AppStyleGuidesView : public QWidget {
  Q_OBJECT
public:
  using AppTile = orv::AppTile;
  struct Environment {
    SettingsStore& settings;
    IntegrationManager& integrations;
    const Clock& clock;
    bool reduceMotion = false;
    // The number of the user's style examples for a destination key; empty: the personal
    // style store's count (0 while personal style is off).
    std::function<int(const std::string&)> exampleCount;
    // Personal style is on; empty: the setting "personalStyleEnabled" (on unless stored false).
    std::function<bool()> isPersonalStyleEnabled;
  };
  struct Section {
    AppTileGroup group;
    std::vector<AppTile> tiles;
  };

  explicit AppStyleGuidesView(Environment environment, QWidget* parent = nullptr);
  ~AppStyleGuidesView() override;

  // Web host to its desktop application's identifier (5 rows), and the inverse.
  static const std::map<std::string, std::string>& siteApps();
  static const std::map<std::string, std::vector<std::string>>& linkedSites();
  // Destination id to the integration plugins its tile shows (4 rows).
  static const std::map<std::string, std::vector<std::string>>& tileAccounts();
  // Tile id to the name of its picture (38 rows).
  static const std::map<std::string, std::string>& tileAssets();

  std::vector<AppTile> tiles() const;
  // Non-empty sections in the groups' order.
  std::vector<Section> sections() const;
  std::string placeLine(const AppTile& tile) const;
  std::optional<std::string> exampleLine(const AppTile& tile) const;
  bool isConnected(const AppTile& tile) const;

  const std::optional<std::string>& selectedId() const { return selectedId_; }
  // What pressing a tile does: opens its panel, or closes it when it is the open one.
  void press(const std::string& tileId);
  void closePanel();

  // The widgets of the page as drawn now.
  std::vector<AppTileButton*> tileButtons() const;
  AppTileDetailPanel* panel() const;
  std::vector<std::string> sectionTitles() const;

  // The running change of the open tile (tiles sliding, the panel fading in and out).
  AppTileTransition& transition() const { return *transition_; }
  QWidget* notch() const;

private:
  void rebuild();
  // Rebuilds for a new open tile, animating the change.
  void changeSelection(std::optional<std::string> selectedId);
  std::map<std::string, QWidget*> tileWidgets() const;
  QWidget* makeSection(const Section& section);

  Environment env_;
  std::vector<AppStyleGuide::Destination> destinations_;
  std::optional<std::string> selectedId_;
  QVBoxLayout* sectionsColumn_;
  QWidget* sectionsHost_ = nullptr;
  AppTileTransition* transition_;
  std::uint64_t changes_ = 0;
};

} // namespace orv
