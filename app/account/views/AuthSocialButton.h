#pragma once

#include "app/account/views/ProgressSpinner.h"

#include <QAbstractButton>
#include <functional>

namespace orv {

// The full-width provider button of the account forms: the provider's mark and the title on
// the field fill; a white spinner while loading. Disabled while loading or disabled, but drawn
// dimmed (45 %) only when disabled.
class AuthSocialButton : public QAbstractButton {
  Q_OBJECT
public:
  enum class Icon { google, microsoft, email };

  AuthSocialButton(QString title, Icon icon, bool isLoading, bool isDisabled,
                   std::function<void()> action, QWidget* parent = nullptr,
                   Clock& clock = Clock::system());

  Icon icon() const { return icon_; }
  bool isLoading() const { return isLoading_; }
  void setIsLoading(bool on);
  bool isDisabled() const { return isDisabled_; }
  void setIsDisabled(bool on);
  double drawnOpacity() const;
  // Whether the mark and the title fit inside the button's width with room at both ends.
  bool textFits() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void refresh();
  double iconWidth() const;
  void paintIcon(QPainter& painter, const QRectF& box) const;

  std::function<void()> action_;
  Icon icon_;
  bool isLoading_;
  bool isDisabled_;
  ProgressSpinner spinner_;
};

} // namespace orv
