#pragma once

#include "app/shell/AppColor.h"
#include "app/shell/AppFont.h"

#include <QColor>
#include <QFont>

namespace orv {

// The design tokens as Qt values; dynamic colours resolve in the current appearance.
QColor toQColor(const Rgba& color);
QColor toQColor(const DynamicColor& color);
QFont toQFont(const FontToken& font);

} // namespace orv
