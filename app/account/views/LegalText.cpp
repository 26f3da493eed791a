/*
 * Sets up a wrapping plain-text label whose font and colour are picked once from the style and the
 * `dark` flag.
 */
#include "app/account/views/LegalText.h"

#include "app/account/views/AuthPainting.h"
#include "app/design/Theme.h"

namespace orv {

LegalText::LegalText(const QString& text, LegalTextStyle style, bool dark, QWidget* parent)
    : QLabel(text, parent), style_(style) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  // These defaults are the body style, so its case changes nothing. Note and accent replace only
  // the colour; strong replaces both.
  const DynamicColor* colour = &Theme::secondaryText;
  FontToken font = Theme::captionFont;
  switch (style) {
  case LegalTextStyle::body:
    break;
  case LegalTextStyle::strong:
    font = Theme::headlineFont;
    colour = &Theme::primaryText;
    break;
  case LegalTextStyle::note:
    colour = &Theme::tertiaryText;
    break;
  case LegalTextStyle::accent:
    colour = &Theme::accent;
    break;
  }
  setFont(AuthPainting::font(font));
  QPalette p = palette();
  p.setColor(QPalette::WindowText, AuthPainting::resolved(*colour, dark));
  setPalette(p);
}

} // namespace orv
