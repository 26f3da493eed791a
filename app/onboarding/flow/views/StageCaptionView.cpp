/*
 * Paints the beats of a caption over one another in one rectangle, each at its own opacity.
 */
#include "app/onboarding/flow/views/StageCaptionView.h"

#include "app/dictation/take/views/Palette.h"

#include <QPainter>

namespace orv {

void StageCaptionView::paint(QPainter& p, const QRectF& frame, const StageCaption& caption,
                             double opacity) {
  // Read once before the loop: setOpacity replaces the value, so reading it back inside would
  // multiply each beat by the one before.
  const double base = p.opacity();
  p.save();
  p.setFont(Palette::font(13, QFont::Normal));
  p.setPen(QColor::fromRgbF(1, 1, 1, 0.7f));
  for (size_t i = 0; i < caption.beats.size(); ++i) {
    const double o = base * caption.opacity(i) * opacity;
    if (o <= 0)
      continue;
    p.setOpacity(o);
    p.drawText(frame, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QString::fromStdString(caption.beats[i]));
  }
  p.restore();
}

} // namespace orv
