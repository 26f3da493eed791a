#pragma once

#include "app/dictation/destination/AppStyleGuide.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QSlider;

namespace orv {

class Clock;
class SettingsStore;
class ShimmerExample;

// The five-step tone slider of a destination, with the example sentence in that tone. A change
// is stored at once for the destination and for each linked site, and sweeps the example once.
class AppToneControl : public QWidget {
  Q_OBJECT
public:
  AppToneControl(AppStyleGuide::Destination destination, std::vector<std::string> linkedIds,
                 SettingsStore& settings, const Clock& clock, bool reduceMotion,
                 QWidget* parent = nullptr);

  static std::string toneLabel(AppStyleGuide::Tone tone);

  AppStyleGuide::Tone tone() const { return tone_; }
  int shimmerRun() const { return shimmerRun_; }
  // The slider's value written: rounded half away from zero; ignored outside 0 to 4 or when it
  // is the tone shown; else stored under the destination's id and each linked id, in order.
  void writeTone(double value);
  // Another destination while shown: its stored tone, without storing or sweeping.
  void setDestination(AppStyleGuide::Destination destination);
  // Reads the stored tone (done when the control comes on screen).
  void loadTone();

  QSlider* slider() const { return slider_; }
  QLabel* toneLabelView() const { return toneLabel_; }
  QLabel* captionView() const { return caption_; }
  ShimmerExample* example() const { return example_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void showTone();

  AppStyleGuide::Destination destination_;
  std::vector<std::string> linkedIds_;
  SettingsStore& settings_;
  AppStyleGuide::Tone tone_ = AppStyleGuide::Tone::balanced;
  int shimmerRun_ = 0;
  bool loaded_ = false;
  QLabel* caption_;
  QLabel* toneLabel_;
  QSlider* slider_;
  ShimmerExample* example_;
};

} // namespace orv
