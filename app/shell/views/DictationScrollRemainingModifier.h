#pragma once

#include "base/Binding.h"

#include <QObject>

class QScrollArea;

namespace orv {

// Keeps `remaining` at the distance between the bottom of a scroll area's visible part and the
// end of its content (never below 0), on every change of the content's size or the position.
class DictationScrollRemainingModifier : public QObject {
  Q_OBJECT
public:
  DictationScrollRemainingModifier(QScrollArea& area, Binding<double> remaining);

  // Reads the distance now; runs by itself on every change.
  void measure();

private:
  QScrollArea& area_;
  Binding<double> remaining_;
};

} // namespace orv
