#pragma once

#include "app/account/views/SignupCardPresence.h"

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace orv {

class OnboardingAccountModel;
class SignupCardContainer;
class SignupCardHostingView;
class SignupCardPanel;

// Owns a floating sign-up card: its presence, its panel with the container and hosting views,
// an optional window for a legal document, and the account form's inputs (the model, held
// weakly, and the back and replay-exit actions). Nothing in the application makes one yet.
// Destroying the controller closes and releases all of it.
class SignupCardController {
public:
  SignupCardController(std::weak_ptr<OnboardingAccountModel> model, std::function<void()> onBack,
                       std::function<void()> onExitReplay);
  ~SignupCardController();
  SignupCardController(const SignupCardController&) = delete;
  SignupCardController& operator=(const SignupCardController&) = delete;

  // Shows `content` as the card of `size` in a panel at `frame` (global, top-down), anchored
  // as given; Escape in the panel runs `onBack`. The panel takes ownership of `content`.
  void present(QWidget* content, const QRect& frame, SignupCardPresence::Size size,
               SignupCardPresence::Anchor anchor);
  // Closes the panel and any legal window.
  void dismiss();

  std::shared_ptr<SignupCardPresence> presence;
  std::unique_ptr<SignupCardPanel> panel;
  QPointer<SignupCardContainer> container; // owned by the panel
  QPointer<SignupCardHostingView> hosting; // owned by the container
  std::unique_ptr<QWidget> legalWindow;
  std::weak_ptr<OnboardingAccountModel> model;
  std::function<void()> onBack;
  std::function<void()> onExitReplay;
};

} // namespace orv
