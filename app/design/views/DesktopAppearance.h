#pragma once

#include "app/design/AppearanceController.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusVariant;

namespace orv {

// The application's light or dark appearance as Qt palettes. The "system" choice follows the
// desktop's colour-scheme setting, read from the XDG desktop portal over D-Bus; light where no
// portal answers.
class DesktopAppearance final : public QObject, public AppearanceController {
  Q_OBJECT
public:
  explicit DesktopAppearance(QObject* parent = nullptr);

  void apply(ThemePreference theme) override;
  void observeSystemAppearance(std::function<void()> changed) override;

  // The appearance the views draw in now.
  static bool isDark();
  // The portal's "org.freedesktop.appearance" "color-scheme": true for prefer-dark, false for
  // prefer-light or no preference; nothing when no portal answers.
  static std::optional<bool> portalPrefersDark();

private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
  void setDark(bool dark);

  ThemePreference theme_ = ThemePreference::dark;
  std::function<void()> systemChanged_;
};

} // namespace orv
