#pragma once

#include "app/notes/views/StatsPanel.h"
#include "app/onboarding/flow/CardEntrance.h"
#include "app/onboarding/flow/Sticker.h"
#include "base/Clock.h"

#include <string>

class QLabel;
class QTimer;
class QGraphicsOpacityEffect;

namespace orv {

class StickerIcon;

// One figure of the Insights screen: a sticker and a title, the value and a caption. It enters
// with the cards' staggered entrance at its position.
class StatsCard final : public StatsPanel {
public:
  StatsCard(int position, Sticker sticker, const std::string& fallbackSymbol, Clock& clock,
            QWidget* parent = nullptr);
  void setTexts(const std::string& title, const std::string& value, const std::string& caption);
  QLabel* valueLabel() const { return value_; }
  QLabel* captionLabel() const { return caption_; }
  // Cards share their row equally: no width of their own beyond their minimum.
  QSize sizeHint() const override { return {1, StatsPanel::sizeHint().height()}; }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void step();
  // The value's font shrinks down to 70 % of its size to fit on one line.
  void fitValue();

  Clock& clock_;
  StickerIcon* sticker_;
  QLabel* title_;
  QLabel* value_;
  QLabel* caption_;
  CardEntrance entrance_;
  QTimer* frames_;
  QGraphicsOpacityEffect* fade_;
};

} // namespace orv
