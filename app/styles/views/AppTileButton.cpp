/*
 * A tile draws itself whole from the state kept here: the checked flag for selection, hovered_ for
 * the background and name colour, and hoverProgress_ for the growth of the icon. Enter and leave
 * events go through setHovered, which runs one animation that writes hoverProgress_ and asks for a
 * repaint. A click calls the action given to the constructor and leaves the checked flag alone, so
 * the owner has to change the selection itself.
 */
#include "app/styles/views/AppTileButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/styles/views/AppTileIcon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>

#include <cmath>

namespace orv {
namespace {

constexpr double tileIconSize = 52;
constexpr double tileTopPadding = 12;
constexpr double tileBottomPadding = 8;
constexpr double tileStackSpacing = 8;

constexpr int tileNameLines = 2;

QFont tileNameFont() {
  return Palette::font(11, QFont::Normal);
}

// The name in at most two centred lines broken between words, the second ending in an ellipsis
// when even two do not hold it.
QStringList tileNameLinesFor(const QString& name, const QFont& font, double width) {
  QTextLayout layout(name, font);
  QTextOption option(Qt::AlignHCenter);
  // A single word wider than the tile is broken inside rather than running past the edge.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width must be set before textStart and textLength are read, since it decides where the
    // line ends.
    line.setLineWidth(width);
    // The last allowed line takes the whole rest of the name, not just what the layout would fit,
    // so that elidedText can tell that text is left over. With two lines this is the second pass,
    // when one line is already stored; a rest that fits gets no ellipsis.
    if (lines.size() == tileNameLines - 1) {
      lines << QFontMetricsF(font).elidedText(name.mid(line.textStart()).simplified(),
                                              Qt::ElideRight, width);
      break;
    }
    lines << name.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

} // namespace

AppTileButton::AppTileButton(AppTile tile, bool isSelected, bool isConnected,
                             std::function<void()> action, bool reduceMotion, QWidget* parent)
    : QAbstractButton(parent), tile_(std::move(tile)), connected_(isConnected),
      reduceMotion_(reduceMotion), hoverAnimation_(new QVariantAnimation(this)) {
  // This has to come first, as setChecked does nothing on a button that is not checkable. The code
  // below reads tile_ because tile has been moved from.
  setCheckable(true);
  setChecked(isSelected);
  setObjectName(QString::fromStdString(tile_.id));
  setText(QString::fromStdString(tile_.name));
  // The full name, since the painted one may be cut short.
  setToolTip(text());
  setAccessibleName(QString::fromStdString(tile_.name + (connected_ ? ", signed in" : "")));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  hoverAnimation_->setDuration(150);
  hoverAnimation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    hoverProgress_ = v.toDouble();
    update();
  });
  // Calling an empty function would throw, so it is not connected at all.
  if (action)
    connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

double AppTileButton::iconScale() const {
  if (isSelected() || reduceMotion_)
    return 1.0;
  return 1.0 + 0.05 * hoverProgress_;
}

void AppTileButton::setHovered(bool hovered) {
  if (hovered_ == hovered)
    return;
  hovered_ = hovered;
  hoverAnimation_->stop();
  if (reduceMotion_) {
    hoverProgress_ = hovered ? 1 : 0;
    update();
    return;
  }
  // Starting from the present value lets the pointer turn back midway without a jump: leaving at
  // 0.4 runs from 0.4 down to 0.
  hoverAnimation_->setStartValue(hoverProgress_);
  hoverAnimation_->setEndValue(hovered ? 1.0 : 0.0);
  hoverAnimation_->start();
}

void AppTileButton::enterEvent(QEnterEvent* event) {
  setHovered(true);
  QAbstractButton::enterEvent(event);
}

void AppTileButton::leaveEvent(QEvent* event) {
  setHovered(false);
  QAbstractButton::leaveEvent(event);
}

int AppTileButton::heightForWidth(int) const {
  // Room for two lines of name in every tile, so a row of tiles stays even.
  const double lines = std::ceil(QFontMetricsF(tileNameFont()).height() * tileNameLines);
  // The fixed parts add up to 80 (12 + 52 + 8 + 8). The text height is already rounded up, so the
  // cast to int cuts nothing off.
  return int(tileTopPadding + tileIconSize + tileStackSpacing + lines + tileBottomPadding);
}

QSize AppTileButton::sizeHint() const {
  return QSize(92, heightForWidth(92));
}

QSize AppTileButton::minimumSizeHint() const {
  return QSize(0, heightForWidth(0));
}

// A press in a corner outside the rounded background does not count as a click.
bool AppTileButton::hitButton(const QPoint& pos) const {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 10, 10);
  return shape.contains(pos);
}

void AppTileButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  const QRectF bounds(rect());
  QColor fill = Qt::transparent;
  if (isSelected())
    fill = Palette::panelFill.resolved(dark);
  else if (hovered_) {
    fill = Palette::panelFill.resolved(dark);
    fill.setAlphaF(fill.alphaF() * 0.5f);
  }
  if (fill.alpha() > 0) {
    QPainterPath background;
    background.addRoundedRect(bounds, 10, 10);
    p.fillPath(background, fill);
  }

  // The icon and its badge, scaled together about their centre.
  const QRectF icon((bounds.width() - tileIconSize) / 2, tileTopPadding, tileIconSize,
                    tileIconSize);
  // The scaling ends at restore, so the name below keeps its size and place while the icon grows.
  p.save();
  const double scale = iconScale();
  p.translate(icon.center());
  p.scale(scale, scale);
  p.translate(-icon.center());
  AppTileIcon::paintIcon(p, tile_, icon, dark);
  if (connected_) {
    // A 10 wide disc that sticks out 3 beyond the icon's top right corner. In a tile 92 wide the
    // icon spans 20 to 72, so the badge spans 65 to 75. The accent dot inside is 6 wide, which
    // leaves a ring of 2 in the surface colour.
    const QRectF badge(icon.right() - 10 + 3, icon.top() - 3, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::surface.resolved(dark));
    p.drawEllipse(badge);
    p.setBrush(Palette::accent.resolved(dark));
    p.drawEllipse(badge.adjusted(2, 2, -2, -2));
  }
  p.restore();

  const bool strong = isSelected() || hovered_;
  p.setFont(tileNameFont());
  p.setPen((strong ? Palette::textPrimary : Palette::iconGrey).resolved(dark));
  const QRectF name(4, icon.bottom() + tileStackSpacing, bounds.width() - 8,
                    bounds.height() - icon.bottom() - tileStackSpacing - tileBottomPadding);
  const double lineHeight = QFontMetricsF(p.font()).height();
  double y = name.top();
  for (const QString& line : tileNameLinesFor(text(), p.font(), name.width())) {
    p.drawText(QRectF(name.left(), y, name.width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop,
               line);
    y += lineHeight;
  }
}

} // namespace orv
