#pragma once

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"

#include <QColor>
#include <QFont>

class QFrame;
class QLabel;
class QString;
class QWidget;

namespace orv {

// The design tokens as Qt values; dynamic colours resolve in the current appearance.
QColor toQColor(const Rgba& color);
QColor toQColor(const DynamicColor& color);
QFont toQFont(const FontToken& font);
// The colour `t` of the way from `from` to `to` (t held to 0...1), alpha included.
QColor mixColour(const QColor& from, const QColor& to, double t);
// A label in a font and colour of the tokens.
QLabel* tokenLabel(const QString& text, const FontToken& font, const DynamicColor& color,
                   QWidget* parent = nullptr);
// The same, wrapping onto as many lines as it needs.
QLabel* wrappedTokenLabel(const QString& text, const FontToken& font, const DynamicColor& color,
                          QWidget* parent = nullptr);
// The widest a main-window page's column grows; wider windows centre it.
inline constexpr int shellPageMaxWidth = 1344;
// A frame filled with a token colour in a rounded rectangle; `name` is its object name.
QFrame* tokenRoundedFrame(const DynamicColor& fill, int radius, const char* name,
                          QWidget* parent = nullptr);

} // namespace orv
