#pragma once

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"

#include <QWidget>

class QLabel;

namespace orv {

// The Insights screen's card background: a rounded rectangle (radius 14) in the card fill with
// a half-point border inside it.
class StatsPanel : public QWidget {
public:
  explicit StatsPanel(QWidget* parent = nullptr) : QWidget(parent) {}

  // A label of the Insights screen in a font and colour of the palette.
  static QLabel* label(const QString& text, const FontToken& font, const DynamicColor& color,
                       QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
