#pragma once

#include "app/dictation/take/views/SourceAppIcon.h"

#include <QWidget>

#include <string>

namespace orv {

// The head of both stages of the first-use card: the destination's icon (30 points, rounded
// corners of 7) beside a one-line title in 14-point semibold white and a subtitle in 11-point
// white at 62 %.
class FirstUseCardHeader : public QWidget {
  Q_OBJECT
public:
  explicit FirstUseCardHeader(QWidget* parent = nullptr);
  void set(SourceAppIcon icon, std::string title, std::string subtitle);
  const std::string& title() const { return title_; }
  const std::string& subtitle() const { return subtitle_; }
  QSize sizeHint() const override { return {444, 34}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  SourceAppIcon icon_;
  std::string title_;
  std::string subtitle_;
};

} // namespace orv
