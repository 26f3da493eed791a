#pragma once

#include "app/onboarding/flow/Sticker.h"
#include "app/onboarding/flow/StickerMotion.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <string>
#include <string_view>

class QPainter;

namespace orv {

// One sticker, `size` points square: its picture from the resources (":/stickers/<name>.png"),
// or, when the picture is missing, the fallback symbol at 72 % of the size in the accent
// colour. It pops in on first showing (staggered by `index`), lifts while hovered when
// `interactive`, and wags on each change of its trigger; hidden from accessibility.
class StickerIcon : public QWidget {
public:
  StickerIcon(Sticker sticker, double size, std::string fallbackSymbol, int index, bool interactive,
              std::optional<StickerMotion::WagValue> wagOn, Clock& clock,
              QWidget* parent = nullptr);
  ~StickerIcon() override;

  void setWagOn(std::optional<StickerMotion::WagValue> value);
  const StickerMotion& motion() const { return motion_; }
  QSize sizeHint() const override;

  // The sticker in `box` at `pose` (scaled and rotated about the box's centre, at its opacity).
  static void paint(QPainter& painter, Sticker sticker, std::string_view fallbackSymbol,
                    const QRectF& box, const StickerPose& pose = {});
  // The sticker at rest, as cards that draw it themselves show it.
  static void draw(QPainter& painter, Sticker sticker, std::string_view fallbackSymbol,
                   const QRectF& box) {
    paint(painter, sticker, fallbackSymbol, box, {});
  }
  static QImage image(Sticker sticker);
  // Where pictures are looked up (":/stickers" unless set); tests point it at an empty folder.
  static void setImageFolder(const QString& folder);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  Sticker sticker_;
  double size_;
  std::string fallbackSymbol_;
  StickerMotion motion_;
  Clock& clock_;
};

} // namespace orv
