#pragma once

#include "app/onboarding/mockups/views/PathToken.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

// A vector shape from SVG path data (the `d` attribute: M L H V C S Q T A Z, absolute and
// relative, implicit repetition, numbers run together, elliptical arcs), fitted into the
// rectangle it is drawn in: `viewBox` is mapped onto that rectangle, each axis scaled on its
// own. Malformed data degrades quietly (see parsePathData); nothing is reported.
struct GmailSVGShape {
  std::string d;
  QRectF viewBox{0, 0, 24, 24};

  // The fitted path; the parsed path comes from the process-wide cache.
  QPainterPath path(const QRectF& rect) const;

  // The parsed path of `d` in path coordinates: parsed on first use, then cached for the
  // process's life. Main thread only.
  static const QPainterPath& cachedPath(const std::string& d);
  static std::unordered_map<std::string, QPainterPath>& pathCache();

  // Never fails: unconvertible numbers are dropped, missing arguments read as 0, an unknown
  // command letter is ignored together with the token after it.
  static QPainterPath parsePathData(std::string_view d);
  static std::vector<PathToken> tokenizePathData(std::string_view d);
  // The signed angle in radians from u to v (0 when either has no length).
  static double vectorAngle(double ux, double uy, double vx, double vy);
  // The text of a number as C-locale strtod reads it whole (one leading "+" allowed).
  static std::optional<double> parseNumber(std::string_view text);
};

} // namespace orv
