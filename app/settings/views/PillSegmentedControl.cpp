#include "app/settings/views/PillSegmentedControl.h"

#include "app/dictation/take/views/Palette.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orv {

PillSegmentedControl::PillSegmentedControl(const std::string& title,
                                           const std::vector<std::string>& labels, int selection,
                                           std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), selection_(selection), onSelect_(std::move(onSelect)) {
  setAccessibleName(QString::fromStdString(title));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(2);
  for (size_t i = 0; i < labels.size(); ++i) {
    auto* segment = new QPushButton(QString::fromStdString(labels[i]), this);
    segment->setFont(Palette::font(12, QFont::Medium));
    segment->setCursor(Qt::PointingHandCursor);
    connect(segment, &QPushButton::clicked, this, [this, i] {
      const int index = int(i);
      if (onSelect_)
        onSelect_(index);
    });
    row->addWidget(segment);
    segments_.push_back(segment);
  }
  row->addStretch(1);
  restyle();
}

void PillSegmentedControl::setSelection(int index) {
  if (index == selection_)
    return;
  selection_ = index;
  restyle();
}

QPushButton* PillSegmentedControl::segment(int index) const {
  return index >= 0 && index < count() ? segments_[size_t(index)] : nullptr;
}

void PillSegmentedControl::restyle() {
  const bool dark = Palette::isDark(*this);
  for (int i = 0; i < count(); ++i) {
    const bool chosen = i == selection_;
    segments_[size_t(i)]->setStyleSheet(
        QString("QPushButton { border: none; border-radius: 12px; padding: 5px 14px;"
                " background: %1; color: %2; }")
            .arg(chosen ? Palette::accent.resolved(dark).name(QColor::HexArgb)
                        : Palette::track.resolved(dark).name(QColor::HexArgb),
                 chosen ? QString("#000000")
                        : Palette::textSecondary.resolved(dark).name(QColor::HexArgb)));
    segments_[size_t(i)]->setAccessibleDescription(chosen ? "selected" : "");
  }
}

} // namespace orv
