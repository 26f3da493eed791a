#pragma once

#include <QWidget>

class QLabel;

namespace orv {

// A still card for the meeting part of the onboarding: meetings are heard on this computer and
// no audio leaves it. A lock on a tile beside a title and a body that wraps to its full height
// in a narrow column; drawn in the light or dark look of its palette, and read as one element.
// Its second sentence says the recording stays in the user's own folder, not that the notch
// hides during a screen share: X11 cannot keep a window out of a capture. No page shows it yet.
class OnboardingPrivacyCard : public QWidget {
  Q_OBJECT
public:
  static constexpr const char* title = "Stays on this computer";
  static constexpr const char* body =
      "Meetings are heard on this computer and no audio is uploaded. The recording stays in your "
      "own folder.";
  static constexpr double radius = 12;

  explicit OnboardingPrivacyCard(QWidget* parent = nullptr);

  QWidget* iconTile() const { return tile_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* bodyLabel() const { return body_; }
  bool isDark() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void applyColours();

  QWidget* tile_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* body_ = nullptr;
};

} // namespace orv
