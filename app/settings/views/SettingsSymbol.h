#pragma once

#include <QWidget>

#include <string>

namespace orv {

// A settings symbol: the named symbol at 20 points in the primary text colour, centred in a
// 42 x 42 rounded square; hidden from accessibility.
class SettingsSymbol : public QWidget {
  Q_OBJECT
public:
  explicit SettingsSymbol(std::string name, QWidget* parent = nullptr);
  const std::string& name() const { return name_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string name_;
};

} // namespace orv
