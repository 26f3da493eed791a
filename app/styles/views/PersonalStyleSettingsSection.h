#pragma once

#include <QWidget>

namespace orv {

// The settings section of the user's own writing style. Nothing is learned from the user's
// writing yet, so it only says so.
class PersonalStyleSettingsSection : public QWidget {
  Q_OBJECT
public:
  explicit PersonalStyleSettingsSection(QWidget* parent = nullptr);
};

} // namespace orv
