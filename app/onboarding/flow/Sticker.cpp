/*
 * Maps stickers to image names and back. The switch is the only table of names and the reverse
 * lookup searches it through allStickers, so a new sticker needs both a case here and an entry
 * there.
 */
#include "app/onboarding/flow/Sticker.h"

namespace orv {

std::string_view stickerName(Sticker sticker) {
  switch (sticker) {
  case Sticker::clock:
    return "StickerClock";
  case Sticker::bolt:
    return "StickerBolt";
  case Sticker::flame:
    return "StickerFlame";
  case Sticker::email:
    return "StickerEmail";
  case Sticker::text:
    return "StickerText";
  case Sticker::list:
    return "StickerList";
  case Sticker::note:
    return "StickerNote";
  case Sticker::social:
    return "StickerSocial";
  case Sticker::meeting:
    return "StickerMeeting";
  case Sticker::mic:
    return "StickerMic";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

std::optional<Sticker> stickerFromName(std::string_view name) {
  for (Sticker s : allStickers)
    if (stickerName(s) == name)
      return s;
  return std::nullopt;
}

} // namespace orv
