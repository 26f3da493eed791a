#pragma once

#include "base/FlowLayoutEngine.h"

#include <QLayout>
#include <QList>

namespace orv {

// A Qt layout over the shared wrapping row engine: children at their size hints, wrapped onto
// rows `spacing` apart. Layouts of the same family (the onboarding's, the chip rows of other
// pages) differ only in the engine's policy.
class FlowBoxLayout : public QLayout {
public:
  FlowBoxLayout(double spacing, FlowLayoutEngine::Policy policy, QWidget* parent = nullptr);
  ~FlowBoxLayout() override;

  double flowSpacing() const { return engine_.spacing; }

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  Qt::Orientations expandingDirections() const override { return {}; }
  void setGeometry(const QRect& rect) override;

  // The engine's answers, in points, for a proposed width (none: unbounded).
  FlowLayoutEngine::Size measure(std::optional<double> width) const;

private:
  std::vector<FlowLayoutEngine::Size> childSizes() const;

  FlowLayoutEngine engine_;
  QList<QLayoutItem*> items_;
};

} // namespace orv
