#pragma once

#include "app/account/LegalTextStyle.h"

#include <QLabel>

namespace orv {

// A paragraph of a legal document, shown unchanged in its style's font and colour, wrapped to
// the width on offer and never cut short.
class LegalText : public QLabel {
  Q_OBJECT
public:
  LegalText(const QString& text, LegalTextStyle style, bool dark, QWidget* parent = nullptr);
  LegalTextStyle style() const { return style_; }

private:
  LegalTextStyle style_;
};

} // namespace orv
