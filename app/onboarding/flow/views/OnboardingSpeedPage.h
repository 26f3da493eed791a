#pragma once

#include <QWidget>

namespace orv {

class OnboardingCard;

// The speed step's page: the figures for talking and typing side by side, then a worked
// example. The figures are fixed texts; nothing is measured.
class OnboardingSpeedPage : public QWidget {
  Q_OBJECT
public:
  static constexpr const char* note =
      "A 200-word email takes about 75 seconds to say, and five minutes to type.";

  explicit OnboardingSpeedPage(QWidget* parent = nullptr);

  // The two cards in a row 10 apart: "162" talking (selected) and "40" typing.
  static QWidget* speedStats();
  // A figure (34 bold, accent when highlighted) over its label on a card padded 16, selected
  // when highlighted, read out as one element.
  static OnboardingCard* speedStat(const QString& figure, const QString& label, bool highlighted);
};

} // namespace orv
