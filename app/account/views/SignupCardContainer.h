#pragma once

#include "app/account/views/SignupCardPresence.h"
#include "platform/screens/ScreenRect.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace orv {

class OverlayRegion;

// The sign-up card panel's transparent content view. It places the card centred horizontally,
// hanging from its top edge (anchor `notch`) or floating 28 points above its bottom edge
// (`pill`), and only the card takes clicks: everything else passes through to the windows
// below, through the window's input shape. Geometry of the hit test is bottom-up, origin at
// the bottom left of the container. A click that activates the panel also acts (X11 delivers
// it).
class SignupCardContainer : public QWidget {
  Q_OBJECT
public:
  static constexpr double pillLift = 28;

  explicit SignupCardContainer(QWidget* parent = nullptr);
  ~SignupCardContainer() override;

  std::weak_ptr<SignupCardPresence> presence;
  SignupCardPresence::Anchor anchor = SignupCardPresence::Anchor::pill;

  void setPresence(const std::shared_ptr<SignupCardPresence>& presence);
  void setAnchor(SignupCardPresence::Anchor anchor);

  // The card's rectangle in `bounds` (bottom-up); none for a card of 0 by 0.
  static std::optional<ScreenRect> cardRect(const ScreenRect& bounds,
                                            const SignupCardPresence::Size& card,
                                            SignupCardPresence::Anchor anchor);
  // Whether a point (bottom-up, in the container's bounds) lands on the card.
  static bool hitTest(const ScreenPoint& point, const ScreenRect& bounds,
                      const SignupCardPresence::Size& card, SignupCardPresence::Anchor anchor);
  // The card in this widget's own top-down coordinates; empty without a presence or a size.
  QRectF cardRectInWidget() const;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void updateInputRegion();

  std::unique_ptr<OverlayRegion> region_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace orv
