/*
 * Stacks the two permission rows and an optional sign-in footer in one column. A row's button only
 * calls into the model; its look changes when refresh() copies the model's flags into both rows.
 * Nothing here listens to the model, so refresh() has to be called after a flag changes.
 */
#include "app/onboarding/flow/views/OnboardingPermsPage.h"

#include "app/dictation/panel/PasteTrust.h"
#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/OnboardingPermissionRow.h"

#include <QVBoxLayout>

namespace orv {

OnboardingPermsPage::OnboardingPermsPage(OnboardingContainerModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  microphone_ = new OnboardingPermissionRow("mic.fill", "Microphone", "So it can hear you.",
                                            [&model] { model.requestMicrophoneAccess(); });
  accessibility_ = new OnboardingPermissionRow("keyboard", "Typing into apps",
                                               QString::fromStdString(PasteTrust::onboardingText()),
                                               [&model] { model.allowAccessibility(); });
  column->addWidget(microphone_);
  column->addWidget(accessibility_);
  // The footer can be null, and the column then ends with the second row. Its top margin of 6
  // comes on top of the column's spacing of 10.
  if (QWidget* footer = OnboardingPageKit::signInFooter(model)) {
    footer->setContentsMargins(0, 6, 0, 0);
    column->addWidget(footer);
  }
  // Both rows exist by now, which refresh() relies on: it uses the pointers unchecked.
  refresh();
}

void OnboardingPermsPage::refresh() {
  // The flags change inside a 0.2 s ease-out: only a row whose flag changed fades.
  microphone_->setGranted(model_.micPermissionGranted(), &model_.clock());
  accessibility_->setGranted(model_.hasAccessibility(), &model_.clock());
}

} // namespace orv
