#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orv {

// The sticker illustrations; each case's name is its image's name among the resources.
enum class Sticker { clock, bolt, flame, email, text, list, note, social, meeting, mic };

inline constexpr std::array<Sticker, 10> allStickers = {
    Sticker::clock, Sticker::bolt, Sticker::flame,  Sticker::email,   Sticker::text,
    Sticker::list,  Sticker::note, Sticker::social, Sticker::meeting, Sticker::mic};

std::string_view stickerName(Sticker sticker);
// Exactly one of the ten names, letter case included; anything else is no sticker.
std::optional<Sticker> stickerFromName(std::string_view name);

} // namespace orv
