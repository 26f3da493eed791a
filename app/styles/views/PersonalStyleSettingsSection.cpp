#include "app/styles/views/PersonalStyleSettingsSection.h"

#include "app/settings/views/SettingsRow.h"

#include <QVBoxLayout>

namespace orv {

PersonalStyleSettingsSection::PersonalStyleSettingsSection(QWidget* parent) : QWidget(parent) {
  setObjectName("personalStyle");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new SettingsRow("Your writing style",
                                    "Orvindle has not learned your own style yet.",
                                    new QWidget(this), this));
}

} // namespace orv
