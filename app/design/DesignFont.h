#pragma once

#include "app/design/AppFont.h"

namespace orv {

// The font tokens of the settings sheets, the style pages and the meeting finish card.
struct DesignFont {
  static constexpr FontToken title{18, FontWeight::semibold};
  static constexpr FontToken body{14, FontWeight::regular};
  static constexpr FontToken caption{11, FontWeight::regular};
  static constexpr FontToken footnote{10, FontWeight::regular};
};

} // namespace orv
