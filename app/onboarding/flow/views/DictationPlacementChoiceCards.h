#pragma once

#include "app/onboarding/flow/DictationPlacement.h"

#include <QAbstractButton>
#include <QWidget>

namespace orv {

class SettingsStore;

// The two placement cards of the placement step, bound to "dictationPlacement": a row when
// both fit side by side, else a column. Tapping a card stores its raw value at once.
class DictationPlacementChoiceCards : public QWidget {
  Q_OBJECT
public:
  static constexpr int cardMinimumWidth = 210;
  static constexpr int rowSpacing = 12;
  static constexpr int columnSpacing = 8;

  // One option's card.
  class Card : public QAbstractButton {
  public:
    Card(DictationPlacement placement, QWidget* parent);
    DictationPlacement placement() const { return placement_; }
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DictationPlacement placement_;
    bool chosen_ = false;
  };

  explicit DictationPlacementChoiceCards(SettingsStore& settings, QWidget* parent = nullptr);
  ~DictationPlacementChoiceCards() override;

  Card* card(DictationPlacement placement) const;
  bool isRow() const { return isRow_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void refresh();
  void place();

  SettingsStore& settings_;
  int observer_ = 0;
  Card* cards_[2];
  bool isRow_ = true;
};

} // namespace orv
