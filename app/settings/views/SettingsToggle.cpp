/*
 * Presets the switch's state, fixes it at its size hint and names it.
 */
#include "app/settings/views/SettingsToggle.h"

namespace orv {

SettingsToggle::SettingsToggle(const QString& accessibleName, bool on, QWidget* parent)
    : DesignSwitch(parent) {
  setChecked(on);
  setFixedSize(sizeHint());
  setAccessibleName(accessibleName);
}

} // namespace orv
