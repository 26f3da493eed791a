/*
 * Draws a filled accent circle whose opacity comes from the clock time since construction. The 16
 * ms timer only asks for repaints and runs while a moving dot is shown, so missed ticks do not
 * shift the pulse. Whether a dot stays still is settled once, in its constructor.
 */
#include "app/meetings/prompt/views/MeetingPulseDot.h"

#include "app/dictation/take/views/Palette.h"
#include "app/meetings/prompt/MeetingNotchMotion.h"
#include "platform/screens/ReduceMotion.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>
#include <optional>

namespace orv {
namespace {

std::optional<bool>& pulseSnapshotOverride() {
  static std::optional<bool> value;
  return value;
}

} // namespace

// A value from setUiSnapshot wins over the command line, whose answer is worked out once and then
// kept.
bool MeetingPulseDot::uiSnapshot() {
  if (pulseSnapshotOverride())
    return *pulseSnapshotOverride();
  static const bool launched = QCoreApplication::arguments().contains("--ui-snapshot");
  return launched;
}

void MeetingPulseDot::setUiSnapshot(bool snapshot) {
  pulseSnapshotOverride() = snapshot;
}

MeetingPulseDot::MeetingPulseDot(double size, Clock& clock, QWidget* parent)
    : QWidget(parent), size_(size), clock_(clock), start_(clock.now()),
      still_(ReduceMotion::isOn() || uiSnapshot()) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(QString());
  // Rounded up so that a fractional dot is not cut off: a size of 4.5 gets a 5 x 5 widget.
  const int side = int(std::ceil(size));
  setFixedSize(side, side);
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

double MeetingPulseDot::opacity() const {
  return MeetingNotchMotion::pulseOpacity(toSeconds(clock_.now() - start_), still_);
}

void MeetingPulseDot::showEvent(QShowEvent*) {
  if (!still_)
    frames_.start();
}

void MeetingPulseDot::hideEvent(QHideEvent*) {
  frames_.stop();
}

void MeetingPulseDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity());
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::accent.dark);
  p.drawEllipse(QRectF(0, 0, size_, size_));
}

} // namespace orv
