/*
 * Lets the user pick one of five tones for a destination and shows an example sentence in it. User
 * changes go from the slider through writeTone, which stores the tone and then redraws; loading
 * goes from the settings through loadTone. Both end in showTone, which brings the labels, slider
 * and example in line with the current tone and writes nothing to the settings.
 */
#include "app/styles/views/AppToneControl.h"

#include "app/dictation/take/views/Palette.h"
#include "app/styles/views/ShimmerExample.h"
#include "base/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace orv {
namespace {

QLabel* toneText(const QString& text, const QFont& font, const PaletteColor& colour, bool wrap,
                 QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setWordWrap(wrap);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour.resolved(Palette::isDark(*parent)));
  label->setPalette(palette);
  return label;
}

} // namespace

AppToneControl::AppToneControl(AppStyleGuide::Destination destination,
                               std::vector<std::string> linkedIds, SettingsStore& settings,
                               const Clock& clock, bool reduceMotion, QWidget* parent)
    : QWidget(parent), destination_(std::move(destination)), linkedIds_(std::move(linkedIds)),
      settings_(settings) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  caption_ = toneText({}, Palette::captionMedium(), Palette::textSecondary, true, this);
  toneLabel_ = toneText({}, Palette::font(14, QFont::DemiBold), Palette::textPrimary, false, this);
  slider_ = new QSlider(Qt::Horizontal, this);
  // The positions are the raw tone values: showTone casts the tone to an int and writeTone turns
  // the number back into a tone.
  slider_->setRange(0, 4);
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  slider_->setTickInterval(1);
  QPalette tint = slider_->palette();
  tint.setColor(QPalette::Highlight, Palette::accent.resolved(Palette::isDark(*this)));
  slider_->setPalette(tint);
  connect(slider_, &QSlider::valueChanged, this, [this](int value) { writeTone(value); });
  auto* ends = new QHBoxLayout;
  ends->setSpacing(8);
  ends->addWidget(toneText("Loose and casual", Palette::font(10, QFont::Normal),
                           Palette::textSecondary, false, this));
  ends->addStretch(1);
  ends->addWidget(toneText("Short and direct", Palette::font(10, QFont::Normal),
                           Palette::textSecondary, false, this));
  left->addWidget(caption_);
  left->addWidget(toneLabel_);
  left->addWidget(slider_);
  left->addLayout(ends);
  left->addWidget(
      toneText("Every setting keeps your facts, names and numbers. Only the wording changes.",
               Palette::font(10, QFont::Normal), Palette::textSecondary, true, this));
  left->addStretch(1);
  row->addLayout(left, 1);
  example_ = new ShimmerExample(clock, {}, 0, !reduceMotion, this);
  row->addWidget(example_, 0, Qt::AlignTop);
  // Comes last because it uses the labels, slider and example made above. It shows the balanced
  // default until the stored tone is read.
  showTone();
}

std::string AppToneControl::toneLabel(AppStyleGuide::Tone tone) {
  switch (tone) {
  case AppStyleGuide::Tone::loose:
    return "Loose and casual";
  case AppStyleGuide::Tone::relaxed:
    return "Relaxed";
  case AppStyleGuide::Tone::balanced:
    return "Balanced";
  case AppStyleGuide::Tone::tight:
    return "Tight";
  case AppStyleGuide::Tone::direct:
    return "Short and direct";
  }
  // Reached only by a value that is none of the enumerators.
  return "Balanced";
}

void AppToneControl::showTone() {
  const QString label = QString::fromStdString(toneLabel(tone_));
  caption_->setText(QString::fromStdString("How dictation is written for " + destination_.name));
  toneLabel_->setText(label);
  {
    // Without the blocker, setValue would emit valueChanged and send the value back into writeTone
    // as if the user had moved the slider.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(static_cast<int>(tone_));
  }
  slider_->setAccessibleName(QString::fromStdString("Tone for " + destination_.name));
  slider_->setAccessibleDescription(label);
  example_->setText(QString::fromStdString(AppStyleGuide::exampleText(destination_, tone_)));
}

void AppToneControl::loadTone() {
  tone_ = AppStyleGuide::tone(destination_.id, settings_);
  showTone();
}

// The stored tone is read on the first show only; hiding and showing the control again keeps the
// tone it has.
void AppToneControl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!loaded_) {
    loaded_ = true;
    loadTone();
  }
}

void AppToneControl::setDestination(AppStyleGuide::Destination destination) {
  // The id decides whether a different stored tone applies. With the same id, only the texts are
  // refreshed, for instance after a new name, and the current tone stays.
  const bool changed = destination.id != destination_.id;
  destination_ = std::move(destination);
  if (changed)
    loadTone();
  else
    showTone();
}

void AppToneControl::writeTone(double value) {
  const double rounded = std::round(value); // halves away from zero
  // Checked before the cast, since converting NaN or a number too large for the integer type is
  // undefined. 1.5 becomes 2, 4.4 becomes 4 and is kept, while 4.5 becomes 5 and -0.5 becomes -1,
  // and both are dropped.
  if (!std::isfinite(rounded) || rounded < 0 || rounded > 4)
    return;
  const auto tone = AppStyleGuide::toneFromRaw(static_cast<int64_t>(rounded));
  // Nothing is stored and no sweep starts for a tone already shown. Dragging from 2 and writing
  // 2.3 lands here.
  if (!tone || *tone == tone_) {
    showTone(); // the slider rests on the tone shown
    return;
  }
  tone_ = *tone;
  AppStyleGuide::setTone(tone_, destination_.id, settings_);
  for (const auto& id : linkedIds_)
    AppStyleGuide::setTone(tone_, id, settings_);
  showTone();
  // The new sentence is set before the run number rises, so the sweep passes over the new text. A
  // counter gives each stored change a number of its own.
  example_->setRun(++shimmerRun_);
}

} // namespace orv
