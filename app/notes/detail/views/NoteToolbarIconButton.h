#pragma once

#include "app/dictation/take/views/PaletteColor.h"

#include <QAbstractButton>

#include <functional>
#include <string>

namespace orv {

// The note toolbar's 30 x 30 icon button: a symbol (or a small spinner while busy) over a
// rounded fill that shows while hovered; `label` is its tooltip and accessible name.
class NoteToolbarIconButton : public QAbstractButton {
public:
  NoteToolbarIconButton(std::string icon, std::string label, PaletteColor tint,
                        std::function<void()> action, QWidget* parent = nullptr);

  void setIcon(const std::string& icon);
  void setLabel(const std::string& label);
  void setBusy(bool busy);
  void setIsEnabled(bool enabled);
  const std::string& icon() const { return icon_; }
  const std::string& label() const { return label_; }
  bool isBusy() const { return isBusy_; }
  bool isHovering() const { return isHovering_; }

  QSize sizeHint() const override { return {30, 30}; }

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void changeEvent(QEvent* event) override;

private:
  std::string icon_;
  std::string label_;
  PaletteColor tint_;
  bool isBusy_ = false;
  bool isHovering_ = false;
};

} // namespace orv
