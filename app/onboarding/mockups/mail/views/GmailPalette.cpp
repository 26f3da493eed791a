/*
 * Turns packed 0xRRGGBB numbers into QColor values. The named accessors are generated by one
 * macro, and each keeps its colour in a function-local static, built on the first call and
 * returned by reference from then on.
 */
#include "app/onboarding/mockups/mail/views/GmailPalette.h"

namespace orv {
namespace {

// The alpha is set after the RGB parts, since `rgb` gives an opaque colour.
QColor gmailPaletteColour(std::uint32_t value, double opacity = 1) {
  QColor c = GmailPalette::rgb(value);
  c.setAlphaF(float(opacity));
  return c;
}

} // namespace

QColor GmailPalette::rgb(std::uint32_t value) {
  // 0x0B57D0 gives 0x0B = 11, 0x57 = 87 and 0xD0 = 208.
  return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The variable arguments let an entry add an opacity, as `separator` does with 0.122; the others
// take the default of 1.
#define ORV_GMAIL_COLOUR(name, ...)                                                                \
  const QColor& GmailPalette::name() {                                                             \
    static const QColor c = gmailPaletteColour(__VA_ARGS__);                                       \
    return c;                                                                                      \
  }

ORV_GMAIL_COLOUR(canvas, 0xF8FAFD)
ORV_GMAIL_COLOUR(text, 0x1F1F1F)
ORV_GMAIL_COLOUR(bodyText, 0x222222)
ORV_GMAIL_COLOUR(icon, 0x444746)
ORV_GMAIL_COLOUR(rowText, 0x5E5E5E)
ORV_GMAIL_COLOUR(outline, 0xC4C7C5)
ORV_GMAIL_COLOUR(blue, 0x0B57D0)
ORV_GMAIL_COLOUR(navy, 0x001D35)
ORV_GMAIL_COLOUR(headerTitle, 0x041E49)
ORV_GMAIL_COLOUR(surface, 0xF2F6FC)
ORV_GMAIL_COLOUR(searchFill, 0xE9EEF6)
ORV_GMAIL_COLOUR(composeFill, 0xC2E7FF)
ORV_GMAIL_COLOUR(activeFill, 0xD3E3FD)
ORV_GMAIL_COLOUR(dot, 0xD93025)
ORV_GMAIL_COLOUR(star, 0xF4B400)
ORV_GMAIL_COLOUR(badge, 0xEA4335)
ORV_GMAIL_COLOUR(tabRule, 0xF1F3F4)
ORV_GMAIL_COLOUR(separator, 0x64798F, 0.122)
ORV_GMAIL_COLOUR(fieldRule, 0xE0E0E0)
ORV_GMAIL_COLOUR(snackFill, 0x1E1F20)
ORV_GMAIL_COLOUR(snackText, 0xF2F2F2)
ORV_GMAIL_COLOUR(snackAction, 0xA8C7FA)
ORV_GMAIL_COLOUR(avatar, 0x1E8E3E)
ORV_GMAIL_COLOUR(windowShadow, 0x3C4043)
ORV_GMAIL_COLOUR(calendar, 0x4285F4)
ORV_GMAIL_COLOUR(keep, 0xFBBC04)
ORV_GMAIL_COLOUR(contacts, 0x1A73E8)

#undef ORV_GMAIL_COLOUR

} // namespace orv
