/*
 * Defines the formatting page's own colours and turns a colour into a label's style sheet.
 */
#include "app/settings/views/FormattingPalette.h"

#include "app/dictation/take/views/Palette.h"

namespace orv {

const PaletteColor FormattingPalette::field{QColor::fromRgbF(0.918f, 0.929f, 0.906f),
                                            QColor::fromRgbF(0.133f, 0.133f, 0.133f)};
const PaletteColor FormattingPalette::warning{QColor("#F59E0B"), QColor("#F59E0B")};

// The colour is fixed when this is called; the opaque `warning` gives "color: #fff59e0b".
QString FormattingPalette::textStyle(const QWidget& widget, const PaletteColor& color) {
  return QString("color: %1").arg(color.resolved(Palette::isDark(widget)).name(QColor::HexArgb));
}

} // namespace orv
