/*
 * Gives the views named font tokens, each a size and a weight fixed at compile time. Tokens
 * compare by value, not by name, so body and noteBody are equal and no code can tell them apart by
 * comparison.
 */
#pragma once

namespace orv {

enum class FontWeight { regular, medium, semibold, bold };

// The system font at a fixed point size and weight.
struct FontToken {
  // A token made with no arguments is 14 regular, the same as AppFont::body.
  double size = 14;
  FontWeight weight = FontWeight::regular;
  bool operator==(const FontToken&) const = default;
};

// The shared font tokens of every view.
struct AppFont {
  static constexpr FontToken micro{9, FontWeight::medium};
  static constexpr FontToken display{30, FontWeight::bold};
  static constexpr FontToken title{20, FontWeight::bold};
  static constexpr FontToken sectionTitle{18, FontWeight::semibold};
  // DesignAlert cuts headline and callout to whole pixels, so 13.5 here would be drawn there as
  // 13.
  static constexpr FontToken headline{15, FontWeight::semibold};
  static constexpr FontToken body{14, FontWeight::regular};
  static constexpr FontToken callout{13, FontWeight::regular};
  static constexpr FontToken footnote{12, FontWeight::regular};
  static constexpr FontToken caption{11, FontWeight::regular};
  static constexpr FontToken caption2{10, FontWeight::regular};
  static constexpr FontToken bodyMedium{14, FontWeight::medium};
  static constexpr FontToken bodySemibold{14, FontWeight::semibold};
  static constexpr FontToken captionMedium{11, FontWeight::medium};
  static constexpr FontToken noteTitle{22, FontWeight::bold};
  static constexpr FontToken noteBody{14, FontWeight::regular};
  static constexpr FontToken noteHeading{14, FontWeight::semibold};
  static constexpr FontToken pageTitle{26, FontWeight::semibold};
};

} // namespace orv
