#pragma once

#include "app/design/views/DesignSwitch.h"

namespace orv {

// The settings pages' switch: the design kit's switch named for the row it turns on and off
// (its title is the row's).
class SettingsToggle : public DesignSwitch {
  Q_OBJECT
public:
  SettingsToggle(const QString& accessibleName, bool on, QWidget* parent = nullptr);
};

} // namespace orv
