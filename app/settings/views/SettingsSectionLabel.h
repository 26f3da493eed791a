#pragma once

#include <QLabel>

#include <string>

namespace orv {

// A section heading of a settings page: 20-point bold across the full width.
class SettingsSectionLabel : public QLabel {
  Q_OBJECT
public:
  explicit SettingsSectionLabel(const std::string& text, QWidget* parent = nullptr);
};

} // namespace orv
