#pragma once

#include "app/onboarding/flow/OnboardingStyleChoices.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QLabel;

namespace orv {

// The style step's picker: a row per example application showing the preset it will use, then
// "Style for " and the selected application over a 2 × 2 grid of the presets. The only writer
// of the shared choices; it keeps no state of its own, and clicking the row or preset already
// chosen changes nothing.
class OnboardingIntelligenceColumn : public QWidget {
  Q_OBJECT
public:
  // One application's row: its tile, title and current preset; checked while selected.
  class AppRow : public QAbstractButton {
  public:
    AppRow(OnboardingStyleApp app, OnboardingIntelligenceColumn& column);
    OnboardingStyleApp app() const { return app_; }
    QString presetTitle() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    OnboardingStyleApp app_;
    OnboardingIntelligenceColumn& column_;
  };
  // One preset of the grid, filled while it is the selected application's preset; the summary
  // is its tool tip and follows its title in its accessible name.
  class PresetButton : public QAbstractButton {
  public:
    PresetButton(OnboardingStylePreset preset, OnboardingIntelligenceColumn& column);
    OnboardingStylePreset preset() const { return preset_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    OnboardingStylePreset preset_;
  };

  explicit OnboardingIntelligenceColumn(OnboardingStyleChoices& choices, QWidget* parent = nullptr);
  ~OnboardingIntelligenceColumn() override;

  OnboardingStyleChoices& choices() const { return choices_; }
  AppRow* row(OnboardingStyleApp app) const;
  PresetButton* presetButton(OnboardingStylePreset preset) const;
  QLabel* header() const { return header_; }

private:
  void refresh();
  void chooseApp(OnboardingStyleApp app);
  void choosePreset(OnboardingStylePreset preset);

  OnboardingStyleChoices& choices_;
  Signal<>::Connection connection_ = 0;
  std::vector<AppRow*> rows_;
  std::vector<PresetButton*> presets_;
  QLabel* header_ = nullptr;
};

} // namespace orv
