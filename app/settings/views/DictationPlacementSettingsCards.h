#pragma once

#include "app/onboarding/flow/DictationPlacement.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace orv {

class PlacementPreviewLoop;
class SettingsStore;

// One placement card: the preview, the title and description, the no-notch note while it is
// disabled, and the selection mark.
class PlacementChoiceCard : public QAbstractButton {
  Q_OBJECT
public:
  // The preview animates on `clock` and `main` and binds "dictationPlacement" in `settings`.
  PlacementChoiceCard(DictationPlacement option, bool isSelected, bool isEnabled, double loopDelay,
                      std::function<void()> onSelect, SettingsStore& settings, Clock& clock,
                      Executor& main, QWidget* parent = nullptr);
  DictationPlacement option() const { return option_; }
  bool isSelected() const { return isSelected_; }
  PlacementPreviewLoop* preview() const { return preview_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  DictationPlacement option_;
  bool isSelected_;
  PlacementPreviewLoop* preview_;
  bool hovered_ = false;
};

// The Notch and Centre pill cards over "dictationPlacement".
class DictationPlacementSettingsCards : public QWidget {
  Q_OBJECT
public:
  DictationPlacementSettingsCards(SettingsStore& settings, bool notchPresent,
                                  Clock& clock = Clock::system(),
                                  Executor& main = MainExecutor::shared(),
                                  QWidget* parent = nullptr);
  // The pill without a notch whatever is stored; else the pill exactly for "pill".
  static DictationPlacement placementInEffect(bool notchPresent,
                                              const std::optional<std::string>& stored);
  PlacementChoiceCard* card(DictationPlacement option) const;

private:
  void rebuild();

  SettingsStore& settings_;
  bool notchPresent_;
  Clock& clock_;
  Executor& main_;
};

} // namespace orv
