#pragma once

#include "app/styles/views/AppTile.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace orv {

class AppToneControl;
class Clock;
class IntegrationPlugin;
class SettingsStore;

// The panel a selected tile opens: its icon, name, where dictation recognises it and its style
// examples; the tone control of its destination; and a row per integration account with its
// sign-in state and button (or a line saying it needs no account).
class AppTileDetailPanel : public QWidget {
  Q_OBJECT
public:
  struct Content {
    AppTile tile;
    std::string placeLine;
    std::optional<std::string> exampleLine;
    // The tile's accounts that name an existing plugin, in the tile's order.
    std::vector<std::shared_ptr<IntegrationPlugin>> accounts;
  };
  struct Actions {
    std::function<void()> close;
    std::function<void(std::shared_ptr<IntegrationPlugin>)> signIn;
    std::function<void(std::shared_ptr<IntegrationPlugin>)> signOut;
  };

  AppTileDetailPanel(Content content, Actions actions, SettingsStore& settings, const Clock& clock,
                     bool reduceMotion, QWidget* parent = nullptr);

  const Content& content() const { return content_; }
  AppToneControl* toneControl() const { return tone_; } // none for an account tile
  QWidget* divider() const { return divider_; }         // none unless tone and accounts
  QWidget* closeButton() const { return close_; }
  QLabel* placeLineView() const { return place_; }
  QLabel* exampleLineView() const { return example_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QWidget* makeHeader();
  QWidget* makeAccounts();
  QWidget* makeAccountRow(const std::shared_ptr<IntegrationPlugin>& plugin);

  Content content_;
  Actions actions_;
  AppToneControl* tone_ = nullptr;
  QWidget* divider_ = nullptr;
  QWidget* close_ = nullptr;
  QLabel* place_ = nullptr;
  QLabel* example_ = nullptr;
};

} // namespace orv
