#pragma once

#include <QWidget>

namespace orv {

// The account step's success view: the accent check badge, the success title and "Taking you
// to Orvindle.", centred. `progress` (0 to 1) fades it in while it grows from 96 %.
class SignupSuccessView : public QWidget {
  Q_OBJECT
public:
  explicit SignupSuccessView(QWidget* parent = nullptr);
  void setTitle(const QString& title);
  QString title() const { return title_; }
  void setProgress(double progress);
  double progress() const { return progress_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString title_;
  double progress_ = 1;
};

} // namespace orv
