/*
 * Builds a settings row: a title and optional description, then a trailing control. rowText makes
 * the two labels without needing a SettingsRow, so picker rows share the same fonts and colours.
 */
#include "app/settings/views/SettingsRow.h"

#include "app/dictation/take/views/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {
namespace {

// The parent must not be null: it is dereferenced to choose between the light and dark colour.
QLabel* rowLabel(const std::string& text, double points, QFont::Weight weight,
                 const PaletteColor& colour, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(Palette::font(points, weight));
  label->setStyleSheet(
      QString("color: %1").arg(colour.resolved(Palette::isDark(*parent)).name(QColor::HexArgb)));
  return label;
}

} // namespace

// The second label is null when there is no description, but an empty string still makes one.
std::pair<QLabel*, QLabel*> SettingsRow::rowText(const std::string& title,
                                                 const std::optional<std::string>& description,
                                                 QWidget* parent) {
  QLabel* titleLabel = rowLabel(title, 14, QFont::DemiBold, Palette::textPrimary, parent);
  QLabel* descriptionLabel = nullptr;
  if (description) {
    descriptionLabel = rowLabel(*description, 11, QFont::Normal, Palette::textSecondary, parent);
    descriptionLabel->setWordWrap(true);
  }
  return {titleLabel, descriptionLabel};
}

SettingsRow::SettingsRow(const std::string& title, const std::optional<std::string>& description,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent), trailing_(trailing) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(22, 20, 22, 20);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  std::tie(title_, description_) = rowText(title, description, this);
  texts->addWidget(title_);
  if (description_)
    texts->addWidget(description_);
  row->addLayout(texts, 1);
  row->addSpacing(12); // the flexible space is never narrower than this
  // Adding the control to the layout makes the row its parent, so the row deletes it.
  row->addWidget(trailing_, 0, Qt::AlignVCenter);
}

} // namespace orv
