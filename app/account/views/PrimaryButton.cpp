/*
 * Keeps a button's look, size and enabled state in step with a handful of flags. Each setter
 * stores its value and calls refresh(), which derives the widget state from all of them together.
 * Painting then reads the same flags, and a click runs the stored action. The spinner shares the
 * loading flag and asks for the repaints that animate it.
 */
#include "app/account/views/PrimaryButton.h"

#include "app/account/views/AuthPainting.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/Theme.h"

#include <QPainter>
#include <cmath>

namespace orv {
namespace {
constexpr double radius = 10;
constexpr double itemGap = 8;
QFont headline() {
  return Palette::font(Theme::headlineFont.size, QFont::DemiBold);
}
} // namespace

PrimaryButton::PrimaryButton(QString title, std::function<void()> action, bool isLoading,
                             bool isDisabled, double maxWidth, bool showsTrailingArrow,
                             bool fullWidth, QWidget* parent, Clock& clock)
    : QAbstractButton(parent), action_(std::move(action)), isLoading_(isLoading),
      isDisabled_(isDisabled), maxWidth_(maxWidth), showsTrailingArrow_(showsTrailingArrow),
      fullWidth_(fullWidth), spinner_(*this, clock) {
  setText(title);
  // Calling an empty std::function throws, so a button without an action ignores the click. While
  // disabled, QAbstractButton emits no click, which keeps a loading button from acting twice.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_)
      action_();
  });
  refresh();
}

// Leaves the disabled flag alone, so a button that was disabled before loading stays disabled
// afterwards.
void PrimaryButton::setIsLoading(bool on) {
  isLoading_ = on;
  refresh();
}
void PrimaryButton::setIsDisabled(bool on) {
  isDisabled_ = on;
  refresh();
}
void PrimaryButton::setMaxWidth(double width) {
  maxWidth_ = width;
  refresh();
}
void PrimaryButton::setShowsTrailingArrow(bool on) {
  showsTrailingArrow_ = on;
  refresh();
}
void PrimaryButton::setFullWidth(bool on) {
  fullWidth_ = on;
  refresh();
}

void PrimaryButton::refresh() {
  // Never widens what an enclosing disabled view allows: only this widget's own flag changes.
  setEnabled(!isDisabled_ && !isLoading_);
  // Runs on every refresh, also for unrelated changes; setRunning() leaves a timer that is already
  // active untouched.
  spinner_.setRunning(isLoading_);
  if (fullWidth_) {
    // Lifts the limits that setFixedWidth() set in the other mode; otherwise the button could not
    // stretch after a switch to full width.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    int w = int(std::lround(maxWidth_));
    setFixedWidth(w);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  setFixedHeight(int(buttonHeight));
  updateGeometry();
  update();
}

QSize PrimaryButton::sizeHint() const {
  if (fullWidth_)
    return {int(std::ceil(AuthPainting::textWidth(headline(), text()) + 2 * sidePadding)),
            int(buttonHeight)};
  // Rounded the same way as the fixed width in refresh(), so hint and real width agree.
  return {int(std::lround(maxWidth_)), int(buttonHeight)};
}

QSize PrimaryButton::minimumSizeHint() const {
  // A full-width button may shrink below its title's width; a fixed one may not shrink at all.
  return fullWidth_ ? QSize(0, int(buttonHeight)) : sizeHint();
}

void PrimaryButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Applies to everything drawn below, so fill, title and arrow dim together. Loading alone keeps
  // full opacity.
  painter.setOpacity(drawnOpacity());
  QRectF frame = rect();
  // The clip gives the plain rectangular fill its rounded corners.
  painter.setClipPath(AuthPainting::rounded(frame, radius));
  painter.fillRect(frame, AuthPainting::dark(Theme::accent));
  QRectF row = frame.adjusted(sidePadding, 0, -sidePadding, 0);
  // The arrow gives way while loading, which lets the spinner centre in the whole row: at a width
  // of 280 that row is 240 wide.
  bool arrow = !isLoading_ && showsTrailingArrow_;
  double arrowSide = Theme::headlineFont.size;
  // The two spacers share what the arrow leaves: the title centres in that part.
  QRectF centre = arrow ? row.adjusted(0, 0, -(arrowSide + itemGap), 0) : row;
  if (isLoading_) {
    const double s = 20 * 0.7; // the indicator's natural 20 points, scaled to 0.7
    spinner_.paint(painter, QRectF(centre.center() - QPointF(s / 2, s / 2), QSizeF(s, s)),
                   Qt::black);
  } else {
    painter.setFont(headline());
    painter.setPen(Qt::black);
    painter.drawText(centre, Qt::AlignCenter, text());
  }
  if (arrow)
    SymbolGlyph::draw(
        painter, "arrow.right",
        QRectF(row.right() - arrowSide, frame.center().y() - arrowSide / 2, arrowSide, arrowSide),
        arrowSide, QFont::DemiBold, Qt::black);
}

} // namespace orv
