/*
 * Supplies the colours and fonts that the chat views paint with. The named colours come from one
 * macro and pass through rgb(), which views can also call directly for a colour of their own.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"

#include <algorithm>

namespace orv {

// The variadic part lets an entry leave out the opacity and get rgb()'s default of 1. The
// function-local static keeps the returned reference valid after the call.
#define ORV_WHATSAPP_COLOUR(name, ...)                                                             \
  const QColor& WhatsAppPalette::name() {                                                          \
    static const QColor colour = rgb(__VA_ARGS__);                                                 \
    return colour;                                                                                 \
  }

ORV_WHATSAPP_COLOUR(canvas, 0x161717)
ORV_WHATSAPP_COLOUR(raised, 0x1D1F1F)
ORV_WHATSAPP_COLOUR(separator, 0x2A2C2C)
ORV_WHATSAPP_COLOUR(selected, 0x2E3030)
ORV_WHATSAPP_COLOUR(outline, 0x3B3D3D)
ORV_WHATSAPP_COLOUR(text, 0xE9EDEF)
ORV_WHATSAPP_COLOUR(bubbleMeta, 0xE9EDEF, 0.6)
ORV_WHATSAPP_COLOUR(headerIcon, 0xD1D7DB)
ORV_WHATSAPP_COLOUR(railIcon, 0xAEBAC1)
ORV_WHATSAPP_COLOUR(secondary, 0x8696A0)
ORV_WHATSAPP_COLOUR(accent, 0x21C063)
ORV_WHATSAPP_COLOUR(onAccent, 0x111B21)
ORV_WHATSAPP_COLOUR(readTicks, 0x53BDEB)
ORV_WHATSAPP_COLOUR(missed, 0xF15C6D)
ORV_WHATSAPP_COLOUR(thread, 0x0B0C0C)
ORV_WHATSAPP_COLOUR(incoming, 0x242626)
ORV_WHATSAPP_COLOUR(outgoing, 0x144D37)

#undef ORV_WHATSAPP_COLOUR

QColor WhatsAppPalette::rgb(unsigned rgb, double opacity) {
  // fromRgb ignores the top byte and gives an opaque colour, so 0xRRGGBB is enough and the alpha
  // must be set afterwards.
  QColor c = QColor::fromRgb(QRgb(rgb));
  c.setAlphaF(float(opacity));
  return c;
}

QFont WhatsAppPalette::font(double points, QFont::Weight weight) {
  // One design point is one pixel of the unscaled canvas; the screen scales the painter.
  QFont f;
  // Qt needs a pixel size above zero: 11.5 becomes 12, while 0.3 would round to 0 and is raised to
  // 1.
  f.setPixelSize(std::max(1, qRound(points)));
  f.setWeight(weight);
  return f;
}

} // namespace orv
