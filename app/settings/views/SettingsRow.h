#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <utility>

class QLabel;

namespace orv {

// A settings row: the title above an optional description on the left, the trailing control on
// the right, 22 points at the sides and 20 above and below.
class SettingsRow : public QWidget {
  Q_OBJECT
public:
  SettingsRow(const std::string& title, const std::optional<std::string>& description,
              QWidget* trailing, QWidget* parent = nullptr);
  QLabel* titleLabel() const { return title_; }
  QLabel* descriptionLabel() const { return description_; }
  QWidget* trailing() const { return trailing_; }

  // The two texts that open a row (the description only when given), for pages that lay out
  // their own rows; the caller places them.
  static std::pair<QLabel*, QLabel*>
  rowText(const std::string& title, const std::optional<std::string>& description, QWidget* parent);

private:
  QLabel* title_;
  QLabel* description_ = nullptr;
  QWidget* trailing_;
};

} // namespace orv
