/*
 * Builds the card's panel, container and hosting view for each presentation and tears the panel
 * down again. The shared presence outlives the single panels and carries the card's size, anchor
 * and open state to whoever holds it. Presenting anew starts by dismissing what is there.
 */
#include "app/account/views/SignupCardController.h"

#include "app/account/views/SignupCardContainer.h"
#include "app/account/views/SignupCardHostingView.h"
#include "app/account/views/SignupCardPanel.h"

#include <QVBoxLayout>

namespace orv {

SignupCardController::SignupCardController(std::weak_ptr<OnboardingAccountModel> model,
                                           std::function<void()> onBack,
                                           std::function<void()> onExitReplay)
    : presence(std::make_shared<SignupCardPresence>()), model(std::move(model)),
      onBack(std::move(onBack)), onExitReplay(std::move(onExitReplay)) {}

SignupCardController::~SignupCardController() {
  dismiss();
}

void SignupCardController::present(QWidget* content, const QRect& frame,
                                   SignupCardPresence::Size size,
                                   SignupCardPresence::Anchor anchor) {
  dismiss();
  panel = std::make_unique<SignupCardPanel>();
  panel->onCancel = onBack;
  container = new SignupCardContainer(panel.get());
  auto* fill = new QVBoxLayout(panel.get());
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(container);
  hosting = new SignupCardHostingView(content, container);
  // Filled before the container receives the presence, so its first region update already sees
  // this card's size.
  presence->anchor.set(anchor);
  presence->cardSize.set(size);
  container->setAnchor(anchor);
  container->setPresence(presence);
  panel->setFrame(frame);
  panel->show();
  // Read only after the frame is set and the panel shown, since the rectangle depends on the size
  // the layout gives the container.
  QRectF card = container->cardRectInWidget();
  // Rounds outwards to whole pixels, so a fractional card is not cropped.
  hosting->setGeometry(card.toAlignedRect());
  // Set last, when the card already has its place.
  presence->isOpen.set(true);
}

// Also runs when nothing is presented, from the destructor and at the start of present(), hence
// the check for a panel.
void SignupCardController::dismiss() {
  legalWindow.reset();
  if (panel)
    panel->hide();
  panel.reset();
  presence->isOpen.set(false);
}

} // namespace orv
