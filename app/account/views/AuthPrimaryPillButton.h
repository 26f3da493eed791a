#pragma once

#include "app/account/views/ProgressSpinner.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

namespace orv {

// The accent pill of the account forms: the title and an optional arrow, 22 points of padding
// each side, 44 high and as wide as its content; a black spinner while loading; the grey field
// look while disabled, with the reason in a caption line under it. Never takes focus.
class AuthPrimaryPillButton : public QAbstractButton {
  Q_OBJECT
public:
  static constexpr double pillHeight = 44;
  static constexpr double sidePadding = 22;
  static constexpr double reasonGap = 6;

  AuthPrimaryPillButton(QString title, bool showsArrow, bool isLoading, bool isDisabled,
                        std::optional<QString> disabledReason, std::function<void()> action,
                        QWidget* parent = nullptr, Clock& clock = Clock::system());

  bool showsArrow() const { return showsArrow_; }
  void setShowsArrow(bool on);
  bool isLoading() const { return isLoading_; }
  void setIsLoading(bool on);
  bool isDisabled() const { return isDisabled_; }
  void setIsDisabled(bool on);
  const std::optional<QString>& disabledReason() const { return disabledReason_; }
  void setDisabledReason(std::optional<QString> reason);

  bool showsReason() const;
  // The screen-reader label of the reason line; empty while no line shows.
  QString reasonAccessibleLabel() const;
  QRectF pillRect() const;
  double pillWidth() const;

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

private:
  void refresh();
  double reasonHeight(double width) const;

  std::function<void()> action_;
  bool showsArrow_;
  bool isLoading_;
  bool isDisabled_;
  std::optional<QString> disabledReason_;
  ProgressSpinner spinner_;
};

} // namespace orv
