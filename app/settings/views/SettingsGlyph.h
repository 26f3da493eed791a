#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QWidget>

#include <string>

namespace orv {

// One symbol drawn at `points` in a palette colour, in a square box of the same size.
class SettingsGlyph : public QWidget {
  Q_OBJECT
public:
  SettingsGlyph(std::string name, double points, PaletteColor colour, QWidget* parent = nullptr);
  const std::string& name() const { return name_; }
  void setColour(PaletteColor colour);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string name_;
  double points_;
  PaletteColor colour_;
};

} // namespace orv
