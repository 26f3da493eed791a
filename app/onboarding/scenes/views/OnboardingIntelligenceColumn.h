#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/flow/OnboardingStyleChoices.h"
#include "base/Clock.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QLabel;

namespace orv {

// The style step's picker: a row per example application showing the preset it will use, then
// "Style for " and the selected application over a 2 × 2 grid of the presets. The only writer
// of the shared choices; it keeps no state of its own, and clicking the row or preset already
// chosen changes nothing. A row click eases the selection (border, preset label, the filled
// preset) over 0.18 s on the injected clock; a preset click and reduce motion switch at once.
class OnboardingIntelligenceColumn : public QWidget {
  Q_OBJECT
public:
  // One application's row: its tile, title and current preset; checked while selected.
  class AppRow : public QAbstractButton {
  public:
    AppRow(OnboardingStyleApp app, OnboardingIntelligenceColumn& column);
    ~AppRow() override;
    OnboardingStyleApp app() const { return app_; }
    QString presetTitle() const;
    QSize sizeHint() const override;
    // How selected the row looks now, 0 to 1.
    double selection() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class OnboardingIntelligenceColumn;
    OnboardingStyleApp app_;
    OnboardingIntelligenceColumn& column_;
    AnimatedValue selection_{0};
  };
  // One preset of the grid, filled while it is the selected application's preset; the summary
  // is its tool tip and follows its title in its accessible name.
  class PresetButton : public QAbstractButton {
  public:
    PresetButton(OnboardingStylePreset preset, OnboardingIntelligenceColumn& column);
    ~PresetButton() override;
    OnboardingStylePreset preset() const { return preset_; }
    QSize sizeHint() const override;
    // How filled the button looks now, 0 to 1.
    double fill() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class OnboardingIntelligenceColumn;
    OnboardingStylePreset preset_;
    OnboardingIntelligenceColumn& column_;
    AnimatedValue fill_{0};
  };

  // A row click's ease.
  static TimingCurve rowEase() { return TimingCurve::easeOut(0.18); }

  explicit OnboardingIntelligenceColumn(OnboardingStyleChoices& choices,
                                        Clock& clock = Clock::system(), QWidget* parent = nullptr);
  ~OnboardingIntelligenceColumn() override;

  OnboardingStyleChoices& choices() const { return choices_; }
  AppRow* row(OnboardingStyleApp app) const;
  PresetButton* presetButton(OnboardingStylePreset preset) const;
  QLabel* header() const { return header_; }

private:
  // Shows the choices; `eased` moves the selection along the row ease.
  void refresh(bool eased = false);
  void chooseApp(OnboardingStyleApp app);
  void choosePreset(OnboardingStylePreset preset);

  OnboardingStyleChoices& choices_;
  Clock& clock_;
  bool easing_ = false; // a row click's change is being sent
  Signal<>::Connection connection_ = 0;
  std::vector<AppRow*> rows_;
  std::vector<PresetButton*> presets_;
  QLabel* header_ = nullptr;
};

} // namespace orv
