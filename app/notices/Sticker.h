#pragma once

namespace orv {

// The stickers drawn at the left of the notice cards ("Sticker" + the capitalised case name
// names the artwork).
enum class Sticker { clock, bolt, flame, email, text, list, note, social, meeting, mic };

} // namespace orv
