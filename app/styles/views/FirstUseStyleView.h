#pragma once

#include "base/Signal.h"

#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace orv {

class FirstUseAskContent;
class FirstUseReadContent;
class FirstUseStyleModel;

// The first-use card: a black notch shape 500 points wide and the notch height plus 236 tall at
// the top centre of its panel, holding the ask or the read stage. Closed, it is scaled down to
// the notch (anchored at its top centre) and clear; opening grows it out of the notch with a
// spring, or at once with reduce motion. Stage changes fade with a 6-point slide.
class FirstUseStyleView : public QWidget {
  Q_OBJECT
public:
  static constexpr double cardWidth = 500;
  static constexpr double cardExtraHeight = 236;

  explicit FirstUseStyleView(FirstUseStyleModel& model, QWidget* parent = nullptr);
  ~FirstUseStyleView() override;

  // Rereads the model at once (tests and snapshots).
  void refresh();
  QRectF cardRect() const;
  // How far open the card is drawn: 0 folded into the notch, 1 open.
  double openness() const { return openness_; }

  FirstUseAskContent* askContent() const { return ask_; }
  FirstUseReadContent* readContent() const { return read_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void openChanged();
  void stageChanged();
  void placeContent(double slide);

  FirstUseStyleModel& model_;
  FirstUseAskContent* ask_;
  FirstUseReadContent* read_;
  QVariantAnimation* opening_;
  QVariantAnimation* staging_;
  double openness_ = 0;
  std::vector<std::pair<Signal<>*, Signal<>::Connection>> connections_;
};

} // namespace orv
