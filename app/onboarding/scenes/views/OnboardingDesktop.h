#pragma once

#include "app/onboarding/scenes/views/OnboardingDesktopMac.h"

#include <QWidget>

namespace orv {

// The drawn Mac fitted into whatever box it is given: the laptop fills 94 % of the limiting
// side (its screen never narrower than 120 points), centred, and everything, the shadow
// included, is cut off at the box. The scenes draw in desktop canvas points through `content`
// (under the menu bar) and `overlay` (over it).
class OnboardingDesktop : public QWidget {
public:
  using Layer = OnboardingDesktopMac::Layer;

  OnboardingDesktop(QString appName, bool showsNotch, Layer content, Layer overlay,
                    QWidget* parent = nullptr);

  void setAppName(const QString& appName);
  void setShowsNotch(bool showsNotch);
  // The same picture into any painter, for a box of `size` at its origin.
  static void paint(QPainter& painter, const QSizeF& size, const QString& appName, bool showsNotch,
                    const Layer& content, const Layer& overlay);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString appName_;
  bool showsNotch_;
  Layer content_, overlay_;
};

} // namespace orv
