#include "app/settings/views/SoftButton.h"

#include "app/dictation/take/views/Palette.h"

namespace orv {

SoftButton::SoftButton(const std::string& title, std::function<void()> action, QWidget* parent)
    : QPushButton(QString::fromStdString(title), parent) {
  setFont(Palette::font(12, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
  const bool dark = Palette::isDark(*this);
  setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                        " border-radius: 8px; padding: 5px 12px; }"
                        "QPushButton:pressed { background: %3; }")
                    .arg(Palette::track.resolved(dark).name(QColor::HexArgb),
                         Palette::textPrimary.resolved(dark).name(QColor::HexArgb),
                         Palette::hairline.resolved(dark).name(QColor::HexArgb)));
  connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
    if (action)
      action();
  });
}

} // namespace orv
