/*
 * Draws a capsule of pills, one for each meeting mode, and keeps the checked pill equal to a value
 * reached through a binding. A tap hands the mode to the binding's setter, and refresh() then
 * reads the value back, so the pills show what the binding holds and not what was tapped. The
 * binding's changed signal leads to the same refresh(). The pills are placed by hand once, in the
 * constructor, and the widget's fixed size is summed from them.
 */
#include "app/onboarding/scenes/views/OnboardingMeetingModeToggle.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/design/AppColor.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace orv {

namespace {
constexpr double togglePad = 3;
constexpr double toggleSpacing = 4;
constexpr double toggleSegmentHeight = 28;
constexpr double toggleSegmentPadding = 14;

QFont toggleSegmentFont() {
  return Palette::font(12, QFont::DemiBold);
}
} // namespace

// One pill of the toggle: a plain button whose whole capsule takes the tap.
class OnboardingMeetingModeToggle::Segment : public QAbstractButton {
public:
  Segment(OnboardingMeetingMode mode, OnboardingMeetingModeToggle* toggle)
      : QAbstractButton(toggle), mode_(mode), toggle_(toggle) {
    setText(QString::fromStdString(OnboardingMeetingModes::label(mode)));
    setAccessibleName(text());
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }
  OnboardingMeetingMode mode() const { return mode_; }
  QSize sizeHint() const override {
    const double w =
        QFontMetricsF(toggleSegmentFont()).horizontalAdvance(text()) + 2 * toggleSegmentPadding;
    return {int(std::ceil(w)), int(toggleSegmentHeight)};
  }

protected:
  // Taps are answered by the toggle through its binding, not by the button's own checking.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const bool dark = toggle_->darkAppearance();
    if (isChecked()) {
      p.setPen(Qt::NoPen);
      p.setBrush(OnbMtgColors::theme(AppColor::accent, dark));
      p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    p.setFont(toggleSegmentFont());
    p.setPen(isChecked() ? QColor(Qt::black) : OnbMtgColors::theme(AppColor::textSecondary, dark));
    p.drawText(r, Qt::AlignCenter, text());
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
  OnboardingMeetingMode mode_;
  OnboardingMeetingModeToggle* toggle_;
};

OnboardingMeetingModeToggle::OnboardingMeetingModeToggle(Binding<OnboardingMeetingMode> mode,
                                                         QWidget* parent)
    : QWidget(parent), mode_(std::move(mode)) {
  setAccessibleName(QStringLiteral("Meeting kind"));
  // Pills 60 and 80 wide would start at x 3 and 67, and sizeHint() would give 3 + 60 + 4 + 80 + 3
  // = 150; both must use the same padding and spacing.
  double x = togglePad;
  for (const OnboardingMeetingMode m : OnboardingMeetingModes::all()) {
    auto* segment = new Segment(m, this);
    const QSize hint = segment->sizeHint();
    segment->setGeometry(int(std::round(x)), int(togglePad), hint.width(), hint.height());
    x += hint.width() + toggleSpacing;
    connect(segment, &QAbstractButton::clicked, this, [this, m] {
      if (mode_.set)
        mode_.set(m);
      // Needed even after a successful set: a binding without a changed signal would otherwise
      // leave the old pill checked.
      refresh();
    });
    segments_.push_back(segment);
  }
  if (mode_.changed)
    changedConnection_ = mode_.changed->connect([this] { refresh(); });
  // Comes after the loop, since sizeHint() adds up the pills in segments_; earlier it would count
  // only the padding.
  setFixedSize(sizeHint());
  refresh();
}

// The connected callback captures `this`, so it is cut off here; a connection of 0 stands for none
// made.
OnboardingMeetingModeToggle::~OnboardingMeetingModeToggle() {
  if (mode_.changed && changedConnection_)
    mode_.changed->disconnect(changedConnection_);
}

QAbstractButton* OnboardingMeetingModeToggle::segment(OnboardingMeetingMode mode) const {
  for (Segment* s : segments_)
    if (s->mode() == mode)
      return s;
  return nullptr;
}

// The pills keep no copy of the flag; they read it from the toggle while painting.
void OnboardingMeetingModeToggle::setDarkAppearance(bool dark) {
  dark_ = dark;
  update();
  for (Segment* s : segments_)
    s->update();
}

QSize OnboardingMeetingModeToggle::sizeHint() const {
  double w = 2 * togglePad;
  for (std::size_t i = 0; i < segments_.size(); ++i)
    w += segments_[i]->sizeHint().width() + (i > 0 ? toggleSpacing : 0);
  return {int(std::ceil(w)), int(toggleSegmentHeight + 2 * togglePad)};
}

// A binding without a getter counts as the call mode. setChecked() does not emit clicked(), so
// showing the value never writes it back to the binding.
void OnboardingMeetingModeToggle::refresh() {
  const OnboardingMeetingMode bound = mode_.get ? mode_.get() : OnboardingMeetingMode::call;
  for (Segment* s : segments_)
    s->setChecked(s->mode() == bound);
  update();
}

void OnboardingMeetingModeToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect());
  p.setPen(Qt::NoPen);
  p.setBrush(OnbMtgColors::theme(AppColor::surfaceTertiary, dark_));
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(OnbMtgColors::theme(AppColor::border, dark_), 1));
  // Half a unit in, so the 1 wide pen stays wholly inside the widget.
  const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
}

} // namespace orv
