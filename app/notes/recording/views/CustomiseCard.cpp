/*
 * Paints a card-shaped button with a symbol tile, a name and an optional badge, and takes its size
 * from the same measures. setSelected is the switch between the two looks: it sets the flag that
 * paintEvent reads and starts or stops the timer. While the timer runs, each tick moves the
 * spinner phase on and asks for a repaint. sizeHint and paintEvent add up the same constants and
 * font heights separately, so a change to the layout has to be made in both.
 */
#include "app/notes/recording/views/CustomiseCard.h"

#include "app/design/AppColor.h"
#include "app/dictation/take/views/Palette.h"
#include "app/notes/recording/views/OutputTypeSymbol.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace orv {
namespace {

constexpr double padding = 12;
constexpr double square = 40;
constexpr double gap = 6;
constexpr double corner = 10;

// The opacity scales the token's own alpha and does not replace it, so a translucent token stays
// translucent at 1.
QColor colour(const DynamicColor& token, bool dark, double opacity = 1) {
  const Rgba c = token.resolved(dark);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha * opacity));
}

// The role badge's amber.
QColor amber(bool dark, double opacity = 1) {
  return dark ? QColor::fromRgbF(1.0f, 0.78f, 0.239f, float(opacity))
              : QColor::fromRgbF(0.851f, 0.631f, 0.078f, float(opacity));
}

QFont nameFont() {
  return Palette::font(11, QFont::Medium);
}
QFont badgeFont() {
  return Palette::font(9, QFont::Bold);
}

} // namespace

CustomiseCard::CustomiseCard(std::string symbol, std::string name, std::optional<std::string> badge,
                             BadgeStyle badgeStyle, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), name_(std::move(name)),
      badge_(std::move(badge)), badgeStyle_(badgeStyle) {
  setCursor(Qt::PointingHandCursor);
  // The layout decides the width freely, while the height stays at what sizeHint returns.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Reads the member because the parameter has been moved from by now.
  setAccessibleName(QString::fromStdString(name_));
  // The card owns the timer as its parent. It stays idle until the card is selected.
  spinner_ = new QTimer(this);
  spinner_->setInterval(80);
  connect(spinner_, &QTimer::timeout, this, [this] {
    // Wraps at 12 to match the ticks drawn in paintEvent; at 80 ms a step, one turn takes 0.96
    // seconds.
    spinnerPhase_ = (spinnerPhase_ + 1) % 12;
    update();
  });
}

// Keeps its own flag, apart from the button's checked state. The phase is not reset, so a card
// selected again resumes the spinner where it stopped.
void CustomiseCard::setSelected(bool selected) {
  selected_ = selected;
  if (selected)
    spinner_->start();
  else
    spinner_->stop();
  update();
}

// Counts the badge's height even for a card without one, so cards with and without a badge ask for
// the same height. Apart from the two text rows the sum is 12 + 40 + 6 + 6 + 12 = 76, and rounding
// up avoids losing a fraction of a point.
QSize CustomiseCard::sizeHint() const {
  const double nameHeight = QFontMetricsF(nameFont()).height();
  const double badgeHeight = QFontMetricsF(badgeFont()).height() + 2;
  const double height = padding + square + gap + nameHeight + gap + badgeHeight + padding;
  return QSize(120, int(std::ceil(height)));
}

QSize CustomiseCard::minimumSizeHint() const {
  return QSize(60, sizeHint().height());
}

void CustomiseCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  // The margins leave room for the shadow, which reaches 1 point past the card at the sides and 3
  // below. Painting is clipped to the widget, so a larger shadow needs larger margins.
  const QRectF card = QRectF(rect()).adjusted(2, 1, -2, -4);

  if (!selected_) {
    // A soft shadow 1 point down, then the neutral card with a highlight fading down its edge.
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, 1).adjusted(-1, -1, 1, 2), corner + 1, corner + 1);
    p.fillPath(shadow, colour(AppColor::shadow, dark, 0.35));
    QPainterPath face;
    face.addRoundedRect(card, corner, corner);
    p.fillPath(face, colour(AppColor::surfaceSecondary, dark));
    QLinearGradient edge(card.topLeft(), card.bottomLeft());
    edge.setColorAt(0, QColor::fromRgbF(1, 1, 1, dark ? 0.25f : 0.9f));
    edge.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    p.setPen(QPen(QBrush(edge), 0.5));
    // Insetting by half the pen's width keeps the whole stroke inside the card; the 1.5 point
    // outline of the selected look does the same with 0.75.
    p.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), corner, corner);
  } else {
    QPainterPath face;
    face.addRoundedRect(card, corner, corner);
    p.fillPath(face, colour(AppColor::accent, dark, 0.06));
    p.setPen(QPen(colour(AppColor::accent, dark, 0.3), 1.5));
    p.drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), corner, corner);
  }

  // The content stack, centred in the card.
  const QFontMetricsF nameMetrics(nameFont());
  // Here a missing badge takes no room, unlike in sizeHint, so the shorter stack moves down
  // towards the middle.
  const double badgeHeight = badge_ ? QFontMetricsF(badgeFont()).height() + 2 : 0;
  const double stack = square + gap + nameMetrics.height() + (badge_ ? gap + badgeHeight : 0);
  // The padding is the least distance from the top; only a card with more height to spare centres
  // its content.
  double top = card.top() + std::max(padding, (card.height() - stack) / 2);
  const double centreX = card.center().x();

  const QRectF icon(centreX - square / 2, top, square, square);
  QPainterPath iconPath;
  iconPath.addRoundedRect(icon, 8, 8);
  if (!selected_) {
    p.fillPath(iconPath, colour(AppColor::surfaceTertiary, dark));
    OutputTypeSymbol::draw(p, symbol_, icon, 16, colour(AppColor::accent, dark));
  } else {
    p.fillPath(iconPath, colour(AppColor::accent, dark));
    // A small spinner, scaled down, in place of the symbol.
    const double radius = 7;
    for (int i = 0; i < 12; ++i) {
      const double angle = (i * 30.0) * M_PI / 180.0;
      // The tick at the current phase has age 0 and is opaque. At phase 3, tick 4 has age 1 and
      // alpha 0.94, and tick 2 has age 11 and alpha 0.31. Adding 12 keeps the remainder from going
      // negative when i is below the phase.
      const int age = (i - spinnerPhase_ + 12) % 12;
      QColor tick = dark ? QColor(Qt::black) : QColor(Qt::white);
      tick.setAlphaF(float(0.25 + 0.75 * (1.0 - age / 12.0)));
      p.setPen(QPen(tick, 1.6, Qt::SolidLine, Qt::RoundCap));
      const QPointF c = icon.center();
      p.drawLine(c + QPointF(std::cos(angle) * radius * 0.55, std::sin(angle) * radius * 0.55),
                 c + QPointF(std::cos(angle) * radius, std::sin(angle) * radius));
    }
  }
  top += square + gap;

  p.setFont(nameFont());
  p.setPen(colour(AppColor::textPrimary, dark));
  const QRectF nameBox(card.left() + 6, top, card.width() - 12, nameMetrics.height());
  // A name wider than the box ends in an ellipsis instead of running over the card's edge.
  p.drawText(
      nameBox, Qt::AlignHCenter | Qt::AlignVCenter,
      nameMetrics.elidedText(QString::fromStdString(name_), Qt::ElideRight, nameBox.width()));
  top += nameMetrics.height() + gap;
  if (badge_)
    paintBadge(p, centreX, top, dark);
}

// Needs badge_ to hold a value, which paintEvent checks before calling. It leaves its own font and
// pen set on the painter, so anything drawn afterwards must set them again.
void CustomiseCard::paintBadge(QPainter& p, double centreX, double top, bool dark) {
  const QFontMetricsF metrics(badgeFont());
  const QString text = QString::fromStdString(*badge_);
  // Adds 5 points on each side of the text. The height gets the same extra 2 points that sizeHint
  // and paintEvent count for the badge.
  const double width = metrics.horizontalAdvance(text) + 10;
  const double height = metrics.height() + 2;
  const QRectF capsule(centreX - width / 2, top, width, height);
  const QColor fill =
      badgeStyle_ == BadgeStyle::role ? amber(dark, 0.15) : colour(AppColor::surfaceTertiary, dark);
  const QColor ink =
      badgeStyle_ == BadgeStyle::role ? amber(dark) : colour(AppColor::textSecondary, dark);
  QPainterPath path;
  // A radius of half the height makes the ends full half circles.
  path.addRoundedRect(capsule, height / 2, height / 2);
  p.fillPath(path, fill);
  p.setFont(badgeFont());
  p.setPen(ink);
  p.drawText(capsule, Qt::AlignCenter, text);
}

} // namespace orv
