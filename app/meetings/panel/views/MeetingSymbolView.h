#pragma once

#include <QColor>
#include <QWidget>

#include <string>

namespace orv {

// One symbol at a point size in a fixed box; hidden from accessibility.
class MeetingSymbolView : public QWidget {
public:
  MeetingSymbolView(std::string name, double points, QColor color, double box,
                    QWidget* parent = nullptr);
  void setSymbol(std::string name, QColor color);
  const std::string& symbol() const { return name_; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::string name_;
  double points_;
  QColor color_;
};

} // namespace orv
