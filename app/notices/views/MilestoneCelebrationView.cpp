/*
 * Paints the milestone card as a pure function of time: progress() turns the clock into a value
 * from 0 to 1, and paintAt derives each position and opacity from it. A change in the model leads
 * to refresh, which starts or stops the frame timer; the timer merely asks for repaints and holds
 * no animation state. A late or dropped frame therefore cannot put the animation out of step. The
 * model and the clock are held by reference and have to outlive the view.
 */
#include "app/notices/views/MilestoneCelebrationView.h"

#include "app/dictation/take/views/Palette.h"
#include "app/notices/views/NoticeCardDrawing.h"
#include "app/notices/views/NoticePalette.h"
#include "app/onboarding/flow/views/StickerIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr double cardWidth = 268;
constexpr double cardHeight = 58;

double clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}

} // namespace

// Gives (30, 30, 268, 58), as 328 - 268 and 118 - 58 both leave 60 to share between two sides. It
// is static so that the panel can shape its window from it.
QRectF MilestoneCelebrationView::cardRect() {
  return {(328 - cardWidth) / 2, (118 - cardHeight) / 2, cardWidth, cardHeight};
}

// Fast at first and slow at the end: 0.5 gives 1 - 0.125 = 0.875.
double MilestoneCelebrationView::easeOut(double x) {
  return 1 - std::pow(1 - x, 3);
}

// Runs from 0 at x = 0 to 1 at x = 1 and passes 1 on the way: 0.5 gives 1 - 0.2625 + 0.275 =
// 1.0125, and the peak is about 1.045 near x = 0.65.
double MilestoneCelebrationView::overshoot(double x) {
  return 1 + 2.1 * std::pow(x - 1, 3) + 1.1 * std::pow(x - 1, 2);
}

MilestoneCelebrationView::MilestoneCelebrationView(MilestoneCelebrationModel& model, Clock& clock,
                                                   std::function<bool()> reduceMotion,
                                                   QWidget* parent)
    : QWidget(parent), model_(model), clock_(clock), reduceMotion_(std::move(reduceMotion)),
      frames_(new QTimer(this)) {
  setFixedSize(328, 118);
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName("Recording milestone");
  // About 60 repaints a second.
  frames_->setInterval(16);
  connect(frames_, &QTimer::timeout, this, [this] { update(); });
  // The number is kept so that the destructor can take this callback off the model.
  connection_ = model_.changed.connect([this] { refresh(); });
  refresh(); // the panel is made for a celebration already under way
}

void MilestoneCelebrationView::refresh() {
  // An empty reduceMotion function counts as motion allowed. The timer does not stop by itself at
  // progress 1; it runs until the model drops its milestone and signals the change.
  const bool animate = model_.milestone && !(reduceMotion_ && reduceMotion_());
  if (animate)
    frames_->start();
  else
    frames_->stop();
  if (model_.milestone)
    setAccessibleName(QString::fromStdString(Milestones::title(*model_.milestone) + " recorded. " +
                                             Milestones::typingSavedText(*model_.milestone)));
  // Needed without a milestone too, so that the last picture is cleared.
  update();
}

MilestoneCelebrationView::~MilestoneCelebrationView() {
  // The callback holds `this`, so it must not stay with a model that lives longer than the view.
  model_.changed.disconnect(connection_);
}

double MilestoneCelebrationView::progress() const {
  // Halfway, at 1.3 s, this gives 0.5. A start still ahead of the clock gives 0, and any time
  // after the end gives 1.
  const double elapsed = std::chrono::duration<double>(clock_.wallNow() - model_.startedAt).count();
  return clamp01(elapsed / duration);
}

void MilestoneCelebrationView::paintEvent(QPaintEvent*) {
  if (!model_.milestone)
    return;
  QPainter painter(this);
  const bool still = reduceMotion_ && reduceMotion_();
  // At 0.7 the card is fully opaque and has settled in place, so the still picture needs no
  // positions of its own.
  paintAt(painter, still ? 0.7 : progress(), still);
}

void MilestoneCelebrationView::paintAt(QPainter& p, double t, bool still) const {
  if (!model_.milestone)
    return;
  const RecordingMilestone milestone = *model_.milestone;
  const bool dark = Palette::isDark(*this);
  const QColor accent = NoticePalette::accent.resolved(dark);
  p.setRenderHint(QPainter::Antialiasing);

  // Fades in over the first tenth and out from 0.88: at 0.94 half of the opacity is left, at 1
  // none.
  double opacity = clamp01(t / 0.1);
  if (t >= 0.88)
    opacity *= std::max(0.0, 1 - (t - 0.88) / 0.12);
  // The offset starts 18 points down and reaches 0 at t = 0.22. The overshoot carries the card
  // about 0.8 points above its place on the way.
  const double rise = 18 * (1 - overshoot(clamp01(t / 0.22)));
  p.save();
  p.setOpacity(opacity);
  p.translate(0, rise);
  const QRectF card((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);

  if (!still) {
    // The burst: a fan of dots opening upward from a point 104 points left of the centre.
    const int dots = Milestones::burstDots(milestone);
    const QPointF origin(width() / 2.0 - 104, height() / 2.0);
    // The dots travel from 11 to 46 points out between t = 0.12 and 0.5. They appear by 0.2 and
    // are gone by 0.58.
    const double distance = 11 + 35 * easeOut(clamp01((t - 0.12) / 0.38));
    const double burstOpacity = clamp01((t - 0.12) / 0.08) * (1 - clamp01((t - 0.34) / 0.24));
    QColor dot = accent;
    dot.setAlphaF(dot.alphaF() * burstOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    for (int i = 0; i < dots; ++i) {
      // With y pointing down, 270 degrees is straight up, so 210 to 330 is a fan above the origin.
      // Five dots stand 30 degrees apart; a single dot would divide by zero without the max and
      // lands at 210.
      const double degrees = 210 + 120.0 * i / std::max(1, dots - 1);
      const double radians = degrees * M_PI / 180;
      const QPointF c = origin + QPointF(std::cos(radians), std::sin(radians)) * distance;
      p.drawEllipse(c, 1.75, 1.75);
    }
    p.setBrush(Qt::NoBrush); // the card's outline must not take the dots' fill
  }

  // Drawn after the burst, so the dots show only where they have left the card.
  NoticeCardDrawing::drawCard(p, card, dark);
  QPainterPath shape;
  shape.addRoundedRect(card, 16, 16);
  QColor stroke = accent;
  stroke.setAlphaF(0.45);
  p.setPen(QPen(stroke, 0.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), 16, 16);

  if (!still) {
    // The sheen crosses the card, clipped to it.
    const double sheenOpacity = clamp01((t - 0.16) / 0.06) * (1 - clamp01((t - 0.46) / 0.06));
    // The band goes from one card width left of the centre to one card width right, passing the
    // middle at t = 0.34. Its opacity reaches 0 at 0.52, just as the movement ends.
    const double offset = -cardWidth + 2 * cardWidth * clamp01((t - 0.16) / 0.36);
    const QRectF band(card.center().x() - 80.4 + offset, card.top(), 160.8, card.height());
    QLinearGradient gradient(band.topLeft(), band.topRight());
    QColor shine = accent;
    shine.setAlphaF(0.16);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, shine);
    gradient.setColorAt(1, Qt::transparent);
    p.save();
    p.setClipPath(shape);
    // setOpacity replaces the painter's value, so the card's own fade has to be multiplied in
    // again. The inner restore removes this and the clip before the row is drawn.
    p.setOpacity(opacity * sheenOpacity);
    p.fillRect(band, gradient);
    p.restore();
  }

  // The row: icon with its ring, then the title and the typing saved.
  const QRectF icon(card.left() + 15, card.center().y() - 21, 42, 42);
  if (!still) {
    // The ring closes at t = 0.62 and then fades until 0.78. Arc angles are in sixteenths of a
    // degree, hence the factor 16: half a ring is a span of -2880.
    const double drawn = easeOut(clamp01((t - 0.1) / 0.52));
    const double ringOpacity = t < 0.62 ? 1 : std::max(0.0, 1 - (t - 0.62) / 0.16);
    QColor ring = accent;
    ring.setAlphaF(ringOpacity);
    p.setPen(QPen(ring, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt's angles run counter-clockwise from three o'clock: clockwise from the top is negative.
    p.drawArc(icon.adjusted(1, 1, -1, -1), 90 * 16, -static_cast<int>(drawn * 360 * 16));
  }
  StickerIcon::draw(p, Milestones::sticker(milestone), Milestones::fallbackSymbol(milestone),
                    QRectF(icon.center().x() - 15, icon.center().y() - 15, 30, 30));

  const double textLeft = icon.right() + 12;
  QFont titleFont = Palette::font(15, QFont::Bold);
  titleFont.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetricsF titleMetrics(titleFont);
  const QFont detailFont = Palette::font(10, QFont::Normal);
  const QFontMetricsF detailMetrics(detailFont);
  // The two lines and the 1-point gap are centred as one block. The text starts at x = 99 and ends
  // 15 points inside the card at 283, which leaves 184 points for it.
  const double block = titleMetrics.height() + 1 + detailMetrics.height();
  double y = card.center().y() - block / 2;
  p.setFont(titleFont);
  p.setPen(accent);
  p.drawText(QRectF(textLeft, y, card.right() - 15 - textLeft, titleMetrics.height()),
             Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(Milestones::title(milestone)));
  y += titleMetrics.height() + 1;
  p.setFont(detailFont);
  p.setPen(NoticePalette::dimGrey.resolved(dark));
  p.drawText(QRectF(textLeft, y, card.right() - 15 - textLeft, detailMetrics.height()),
             Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(Milestones::typingSavedText(milestone)));
  p.restore();
}

} // namespace orv
