/*
 * Draws a sticker's picture, or a symbol when no picture loads, either as an animated widget or
 * through static calls for code with its own painter. The widget has no timer: show, hover and
 * trigger changes hand the current time to motion_ and wake the shared ticker, which asks motion_
 * whether it is still moving. paintEvent takes the pose for the clock's now and goes through the
 * same static paint. The decoded pictures and their folder are shared by the whole process.
 */
#include "app/onboarding/flow/views/StickerIcon.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/DecorationAccessibility.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "platform/screens/ReduceMotion.h"

#include <QEnterEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

// The resources of a static library register only when asked to (outside any namespace).
static void registerStickerArtwork() {
  // A function-local static runs its initialiser once, so later calls cost only a check.
  static const bool registered = [] {
    Q_INIT_RESOURCE(stickers);
    return true;
  }();
  (void)registered;
}

namespace orv {
namespace {

// Held in a function so that image and setImageFolder work on the same string, created on first
// use.
QString& stickerFolder() {
  static QString folder = ":/stickers";
  return folder;
}

// The two symbols the shared glyphs lack, drawn from our own outlines.
QPainterPath flamePath(const QRectF& r) {
  QPainterPath flame;
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  flame.moveTo(x + w * 0.55, y);
  flame.cubicTo(x + w * 0.62, y + h * 0.25, x + w, y + h * 0.42, x + w * 0.92, y + h * 0.72);
  flame.cubicTo(x + w * 0.86, y + h * 0.95, x + w * 0.62, y + h, x + w * 0.5, y + h);
  flame.cubicTo(x + w * 0.3, y + h, x + w * 0.08, y + h * 0.92, x + w * 0.08, y + h * 0.66);
  flame.cubicTo(x + w * 0.08, y + h * 0.45, x + w * 0.28, y + h * 0.38, x + w * 0.3, y + h * 0.2);
  flame.cubicTo(x + w * 0.42, y + h * 0.3, x + w * 0.45, y + h * 0.4, x + w * 0.45, y + h * 0.45);
  flame.cubicTo(x + w * 0.58, y + h * 0.32, x + w * 0.6, y + h * 0.15, x + w * 0.55, y);
  return flame;
}

QPainterPath boltPath(const QRectF& r) {
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  QPainterPath bolt;
  bolt.moveTo(x + w * 0.62, y);
  bolt.lineTo(x + w * 0.16, y + h * 0.58);
  bolt.lineTo(x + w * 0.46, y + h * 0.58);
  bolt.lineTo(x + w * 0.36, y + h);
  bolt.lineTo(x + w * 0.84, y + h * 0.4);
  bolt.lineTo(x + w * 0.54, y + h * 0.4);
  bolt.closeSubpath();
  return bolt;
}

// The symbol fills a centred square of 72 % of the box width: a box 100 wide gives a square of 72
// that starts 14 in from the left.
void drawStickerFallback(QPainter& p, std::string_view symbol, const QRectF& box) {
  const QColor accent = Palette::accent.dark;
  const double s = box.width() * 0.72;
  const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
  if (symbol == "flame.fill" || symbol == "bolt.fill") {
    p.fillPath(symbol == "flame.fill" ? flamePath(r) : boltPath(r), accent);
    return;
  }
  SymbolGlyph::draw(p, symbol, r, s, QFont::Normal, accent);
}

} // namespace

StickerIcon::StickerIcon(Sticker sticker, double size, std::string fallbackSymbol, int index,
                         bool interactive, std::optional<StickerMotion::WagValue> wagOn,
                         Clock& clock, QWidget* parent)
    : QWidget(parent), sticker_(sticker), size_(size), fallbackSymbol_(std::move(fallbackSymbol)),
      motion_(index, interactive, std::move(wagOn)), clock_(clock) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_Hover, interactive);
  setFixedSize(sizeHint());
  DecorationAccessibility::hide(this);
  FrameTicker::shared().add(this, [this] { return motion_.isMoving(clock_.now()); });
}

StickerIcon::~StickerIcon() {
  FrameTicker::shared().remove(this);
}

QSize StickerIcon::sizeHint() const {
  // Rounded up so that a fractional size is not cut: 37.5 gives a 38-pixel widget, while the
  // painting still uses 37.5.
  const int side = int(std::ceil(size_));
  return QSize(side, side);
}

void StickerIcon::setWagOn(std::optional<StickerMotion::WagValue> value) {
  motion_.setWagOn(std::move(value), clock_.now(), ReduceMotion::isOn());
  FrameTicker::shared().wake();
}

QImage StickerIcon::image(Sticker sticker) {
  // Decoded once per path: stages draw their stickers on every frame.
  registerStickerArtwork();
  // Keyed by the full path, so a change of folder cannot return a picture from the old one. A
  // failed load is stored as a null image too, so a missing file is not tried again on every
  // frame.
  static QHash<QString, QImage> decoded;
  const QString path = stickerFolder() + "/" + QString::fromUtf8(stickerName(sticker)) + ".png";
  auto it = decoded.find(path);
  if (it == decoded.end())
    it = decoded.insert(path, QImage(path));
  return *it;
}

void StickerIcon::setImageFolder(const QString& folder) {
  stickerFolder() = folder;
}

void StickerIcon::paint(QPainter& p, Sticker sticker, std::string_view fallbackSymbol,
                        const QRectF& box, const StickerPose& pose) {
  if (pose.opacity <= 0)
    return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Multiplied into the painter's opacity, so a stage that is fading takes its stickers along.
  p.setOpacity(p.opacity() * pose.opacity);
  // Moving the centre to the origin, turning and scaling there, then moving back keeps the
  // sticker's centre in place; without the two moves it would swing about the painter's origin.
  p.translate(box.center());
  p.rotate(pose.rotation);
  p.scale(pose.scale, pose.scale);
  p.translate(-box.center());
  const QImage picture = image(sticker);
  if (picture.isNull()) {
    drawStickerFallback(p, fallbackSymbol, box);
  } else {
    // Scaled to fit, centred.
    QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    // A 200 by 100 picture in a 38-point box is fitted to 38 by 19 and starts 9.5 below the top of
    // the box.
    const QRectF target(box.center().x() - fitted.width() / 2,
                        box.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
    p.drawImage(target, picture);
  }
  p.restore();
}

void StickerIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, sticker_, fallbackSymbol_, QRectF(0, 0, size_, size_), motion_.pose(clock_.now()));
}

void StickerIcon::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  motion_.appear(clock_.now(), ReduceMotion::isOn());
  FrameTicker::shared().wake();
}

void StickerIcon::enterEvent(QEnterEvent*) {
  motion_.setHovering(true, clock_.now(), ReduceMotion::isOn());
  FrameTicker::shared().wake();
  // Asks for a repaint at once, besides the frames the ticker brings.
  update();
}

void StickerIcon::leaveEvent(QEvent*) {
  motion_.setHovering(false, clock_.now(), ReduceMotion::isOn());
  FrameTicker::shared().wake();
  update();
}

} // namespace orv
