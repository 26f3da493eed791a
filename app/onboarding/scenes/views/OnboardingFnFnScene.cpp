/*
 * Shows the timeline's states as a pill, a mail window, a hint, a taps label and one keycap.
 * onChange() compares the old and new state and retargets an eased value only for a field that
 * differs, then reports the pill's change and asks for a redraw. paintContent() takes words and
 * flags straight from the state and the fades and key looks from the eased values.
 */
#include "app/onboarding/scenes/views/OnboardingFnFnScene.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/scenes/views/OnbHint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orv {
namespace {

const QColor fnAccent("#BEF264");

QFont tapsFont() {
  return Palette::font(10, QFont::DemiBold);
}

} // namespace

// The timeline is declared last, so the words, eased values and label text its callback uses are
// built before it and outlive it.
OnboardingFnFnScene::OnboardingFnFnScene(Clock& clock, Executor& main, QWidget* parent)
    : OnbDictationScene(accessibilityLabel(HotkeyNames::current()), clock, main, parent),
      words_(wordEndIndices(OnboardingFnFnTimeline::demoText)),
      timeline_(
          main, [this] { return reduceMotion_; },
          [this](const auto& before, const auto& after, std::optional<TimingCurve> curve) {
            onChange(before, after, curve);
          }) {}

OnbNotchPill OnboardingFnFnScene::pill() const {
  const auto& s = state();
  OnbNotchPill p;
  p.phase = s.phase;
  p.on = s.pillOn;
  // This scene shows no badge, so onChange() has only the phase and the on flag to set back.
  p.badgeOn = false;
  p.seconds = s.seconds;
  p.reduceMotion = reduceMotion_;
  return p;
}

QString OnboardingFnFnScene::accessibilityLabel(const HotkeyNames& keys) {
  const QString fn = QString::fromStdString(keys.fn());
  return tr("Preview: tap %1 twice, talk, and the words land in Gmail while you talk. Tap %1 once "
            "to stop")
      .arg(fn);
}

OnbKeycap OnboardingFnFnScene::keycap() const {
  return OnbKeycap::hotkey(keys(), state().fnDown, state().fnLive, fnAccent);
}

// The line's height comes from the font alone, not from the text, so the key below stays put while
// the label comes and goes.
QRectF OnboardingFnFnScene::tapsLabelFrame() {
  return QRectF(0, keyAreaY, 760, QFontMetricsF(tapsFont()).height());
}

QRectF OnboardingFnFnScene::keyFrame() const {
  const double width = keycap().width();
  return QRectF(380 - width / 2, tapsLabelFrame().bottom() + 7, width, OnbKeycap::height);
}

void OnboardingFnFnScene::onChange(const OnboardingFnFnTimeline::State& before,
                                   const OnboardingFnFnTimeline::State& after,
                                   const std::optional<TimingCurve>& curve) {
  const TimePoint now = clock_.now();
  if (before.listening != after.listening)
    follow(listening_, after.listening,
           curve ? std::optional(TimingCurve::easeOut(OnbAppScreen::listeningSeconds))
                 : std::nullopt,
           now);
  if (before.fnDown != after.fnDown)
    follow(down_, after.fnDown, curve, now);
  if (before.fnLive != after.fnLive)
    follow(live_, after.fnLive, curve, now);
  if (before.tapsLabel != after.tapsLabel) {
    if (after.tapsLabel) // an absent label fades out with its last text
      labelText_ = QString::fromStdString(*after.tapsLabel);
    // When one text replaces another the target is 1 before and after, so the words change at
    // once; only appearing and disappearing move the opacity towards a new target.
    follow(label_, after.tapsLabel ? 1 : 0, curve, now);
  }
  if (before.hintOn != after.hintOn)
    follow(hint_, after.hintOn, curve, now);
  // Both pills read the present state, seconds included; `from` gets back just the fields whose
  // change is to be shown.
  OnbNotchPill from = pill(), to = pill();
  from.phase = before.phase;
  from.on = before.pillOn;
  pillChanged(from, to, curve);
  changed();
}

bool OnboardingFnFnScene::isAnimating(TimePoint now) const {
  return !listening_.isSettled(now) || !down_.isSettled(now) || !live_.isSettled(now) ||
         !label_.isSettled(now) || !hint_.isSettled(now);
}

void OnboardingFnFnScene::paintContent(QPainter& canvas, TimePoint now, double pixelsPerPoint) {
  const auto& s = state();
  // The last field is the sent flag, fixed at false because the mail in this scene is not sent.
  const OnbAppScreen window{AppScreenKind::gmail, &words_, s.wordCount, s.listening, false};
  window.paint(canvas, window.state(clock_.wallNow(), reduceMotion_),
               std::clamp(listening_.value(now), 0.0, 1.0), pixelsPerPoint, windowCache_);
  OnbHint{s.hintOn, QString::fromStdString(keys().fn())}.paint(
      canvas, hintY, std::clamp(hint_.value(now), 0.0, 1.0));
  const double labelOpacity = std::clamp(label_.value(now), 0.0, 1.0);
  // labelText_ keeps its last text after the label has gone, so the opacity has to decide whether
  // anything is drawn.
  if (labelOpacity > 0 && !labelText_.isEmpty()) {
    canvas.save();
    // Multiplying keeps an opacity already set on the canvas, where setting the label's own would
    // override it.
    canvas.setOpacity(canvas.opacity() * labelOpacity);
    canvas.setFont(tapsFont());
    canvas.setPen(fnAccent);
    canvas.drawText(tapsLabelFrame(), Qt::AlignCenter, labelText_);
    canvas.restore();
  }
  const OnbKeycap key = keycap();
  key.paint(
      canvas, keyFrame().topLeft(),
      key.look(std::clamp(down_.value(now), 0.0, 1.0), std::clamp(live_.value(now), 0.0, 1.0)));
}

} // namespace orv
