/*
 * Turns the timeline's states into the pill, the two keycaps and the application window of the
 * scene. A timeline change arrives in onChange(), which retargets the eased values, renews the
 * word ends and the window cache when needed, and passes the pill's change on. paintContent() then
 * combines the current state with the eased values at the time it is given, while isAnimating()
 * tells whether one of those values is still moving.
 */
#include "app/onboarding/scenes/views/OnboardingCmdFnScene.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/views/OnboardingColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orv {
namespace {

const QColor keysAccent("#BEF264");

} // namespace

// The word ends read userName before the timeline moves it away. Members are initialised in the
// order of their declaration, so words_ must stay declared ahead of timeline_.
OnboardingCmdFnScene::OnboardingCmdFnScene(std::string userName, Clock& clock, Executor& main,
                                           QWidget* parent)
    : OnbDictationScene(accessibilityLabel(HotkeyNames::current()), clock, main, parent),
      words_(wordEndIndices(OnboardingCmdFnTimeline::message(0, userName))),
      timeline_(
          std::move(userName), main, [this] { return reduceMotion_; },
          [this](const auto& before, const auto& after, std::optional<TimingCurve> curve) {
            // The callback touches words_ and the eased values, which are declared before the
            // timeline and so exist before it and are destroyed after it.
            onChange(before, after, curve);
          }) {}

OnbNotchPill OnboardingCmdFnScene::pill() const {
  const auto& s = state();
  const auto& row = OnboardingCmdFnTimeline::row(s.appIndex);
  OnbNotchPill p;
  p.phase = s.phase;
  p.on = s.pillOn;
  p.badge = OnbBadge{row.badge, row.tone};
  p.badgeOn = s.badgeOn;
  p.seconds = s.seconds;
  p.reduceMotion = reduceMotion_;
  return p;
}

QString OnboardingCmdFnScene::appName() const {
  return OnboardingCmdFnTimeline::row(state().appIndex).appName;
}

QString OnboardingCmdFnScene::accessibilityLabel(const HotkeyNames& keys) {
  return tr("Preview: hold %1 and %2, talk, and the words are written for the app you are in")
      .arg(QString::fromStdString(keys.command()), QString::fromStdString(keys.fn()));
}

OnbKeycap OnboardingCmdFnScene::commandKey() const {
  return OnbKeycap{
      QString::fromStdString(keys().command()), {}, state().cmdDown, false, true, keysAccent};
}

OnbKeycap OnboardingCmdFnScene::fnKey() const {
  OnbKeycap key = OnbKeycap::hotkey(keys(), state().fnDown, false, keysAccent);
  key.wide = true;
  return key;
}

void OnboardingCmdFnScene::onChange(const OnboardingCmdFnTimeline::State& before,
                                    const OnboardingCmdFnTimeline::State& after,
                                    const std::optional<TimingCurve>& curve) {
  const TimePoint now = clock_.now();
  // The listening look eases over its own duration; the timeline's curve only decides whether
  // there is an ease at all.
  if (before.listening != after.listening)
    follow(listening_, after.listening,
           curve ? std::optional(TimingCurve::easeOut(OnbAppScreen::listeningSeconds))
                 : std::nullopt,
           now);
  // Within one application the word ends are replaced only when there are none or while no word is
  // shown, so the text does not change under words already on screen.
  if (before.appIndex != after.appIndex || words_.ends.empty() || after.wordCount == 0) {
    WordEnds next = wordEndIndices(timeline_.currentMessage());
    if (before.appIndex != after.appIndex) {
      ++windowIdentity_; // a new window, not the old one changed
      windowCache_ = OnbAppScreen::Cache();
    }
    words_ = std::move(next);
  }
  if (before.cmdDown != after.cmdDown)
    follow(cmd_, after.cmdDown, curve, now);
  if (before.fnDown != after.fnDown)
    follow(fn_, after.fnDown, curve, now);
  // Both copies are built from the timeline's present state and only these three fields are set
  // back in `from`, so badge text and seconds are equal in both.
  OnbNotchPill from = pill(), to = pill();
  from.phase = before.phase;
  from.on = before.pillOn;
  from.badgeOn = before.badgeOn;
  pillChanged(from, to, curve);
  changed();
}

bool OnboardingCmdFnScene::isAnimating(TimePoint now) const {
  return !listening_.isSettled(now) || !cmd_.isSettled(now) || !fn_.isSettled(now);
}

void OnboardingCmdFnScene::paintContent(QPainter& canvas, TimePoint now, double pixelsPerPoint) {
  const auto& s = state();
  const auto& row = OnboardingCmdFnTimeline::row(s.appIndex);
  const OnbAppScreen window{row.window, &words_, s.wordCount, s.listening, s.sent};
  // The window draws from the state's word count and flags, with the eased listening value beside
  // them; the clamp holds that value within 0 to 1 should a curve run past its ends.
  window.paint(canvas, window.state(clock_.wallNow(), reduceMotion_),
               std::clamp(listening_.value(now), 0.0, 1.0), pixelsPerPoint, windowCache_);
  // The key row: command, "+", fn, centred across the canvas.
  const QFont plusFont = Palette::font(14, QFont::DemiBold);
  const QString plus = tr("+");
  const double plusWidth = QFontMetricsF(plusFont).horizontalAdvance(plus);
  const OnbKeycap command = commandKey(), fn = fnKey();
  const double total = command.width() + 10 + plusWidth + 10 + fn.width();
  // With keys 40 and 60 wide and a plus of 10, the total is 40 + 10 + 10 + 10 + 60 = 130. The row
  // then starts at (760 - 130) / 2 = 315 and fn at 385.
  double x = (760 - total) / 2;
  command.paint(canvas, QPointF(x, keyRowY),
                command.look(std::clamp(cmd_.value(now), 0.0, 1.0), 0));
  x += command.width() + 10;
  canvas.save();
  canvas.setFont(plusFont);
  canvas.setPen(OnboardingColors::white(0.5));
  canvas.drawText(QRectF(x, keyRowY, plusWidth, OnbKeycap::height), Qt::AlignCenter, plus);
  canvas.restore();
  x += plusWidth + 10;
  fn.paint(canvas, QPointF(x, keyRowY), fn.look(std::clamp(fn_.value(now), 0.0, 1.0), 0));
}

} // namespace orv
