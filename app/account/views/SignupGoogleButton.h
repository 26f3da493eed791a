#pragma once

#include "app/account/views/ProgressSpinner.h"

#include <QAbstractButton>

namespace orv {

// The account step's Google button: a white rounded card holding the avatar with the first
// letter of the name, the title over its subtitle ("Choose your Google account"), and the Google
// mark with a chevron (a black spinner while Google is signing in). The label dims while pressed.
class SignupGoogleButton : public QAbstractButton {
  Q_OBJECT
public:
  static constexpr double cardHeight = 72; // 14 + the 44-point avatar + 14

  explicit SignupGoogleButton(QWidget* parent = nullptr, Clock& clock = Clock::system());
  void setTitle(const QString& title);
  void setSubtitle(const QString& subtitle);
  QString subtitle() const { return subtitle_; }
  // Whether the title and the subtitle are whole at the button's width.
  bool textFits() const;
  void setAvatarLetter(const QString& letter);
  QString avatarLetter() const { return letter_; }
  void setLoading(bool on);
  bool isLoading() const { return spinner_.isRunning() || loading_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void paintGoogleMark(QPainter& painter, const QRectF& box) const;
  double textWidth() const;

  QString letter_ = "G";
  QString subtitle_ = "Choose your Google account";
  bool loading_ = false;
  ProgressSpinner spinner_;
};

} // namespace orv
