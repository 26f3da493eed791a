#pragma once

#include "app/account/views/ProgressSpinner.h"

#include <QAbstractButton>
#include <functional>

namespace orv {

// The application's filled call-to-action: the title centred on the accent fill, an optional
// arrow at the trailing edge, a black spinner while loading. Exactly `maxWidth` wide unless
// `fullWidth`; 44 high. Loading disables it; only `isDisabled` dims it (60 %).
class PrimaryButton : public QAbstractButton {
  Q_OBJECT
public:
  static constexpr double buttonHeight = 44;
  static constexpr double sidePadding = 20;
  static constexpr double disabledOpacity = 0.6;

  PrimaryButton(QString title, std::function<void()> action, bool isLoading = false,
                bool isDisabled = false, double maxWidth = 280, bool showsTrailingArrow = false,
                bool fullWidth = false, QWidget* parent = nullptr, Clock& clock = Clock::system());

  bool isLoading() const { return isLoading_; }
  void setIsLoading(bool on);
  bool isDisabled() const { return isDisabled_; }
  void setIsDisabled(bool on);
  double maxWidth() const { return maxWidth_; }
  void setMaxWidth(double width);
  bool showsTrailingArrow() const { return showsTrailingArrow_; }
  void setShowsTrailingArrow(bool on);
  bool fullWidth() const { return fullWidth_; }
  void setFullWidth(bool on);
  double drawnOpacity() const { return isDisabled_ ? disabledOpacity : 1.0; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void refresh();

  std::function<void()> action_;
  bool isLoading_;
  bool isDisabled_;
  double maxWidth_;
  bool showsTrailingArrow_;
  bool fullWidth_;
  ProgressSpinner spinner_;
};

} // namespace orv
