/*
 * Sets the object name and hides the widget itself from assistive technology once, at
 * construction.
 */
#include "app/onboarding/flow/views/CombinedContent.h"

#include "app/onboarding/flow/views/DecorationAccessibility.h"

namespace orv {

CombinedContent::CombinedContent(QWidget* parent) : QWidget(parent) {
  setObjectName("combinedContent");
  DecorationAccessibility::hide(this);
}

} // namespace orv
