#pragma once

#include "app/dictation/take/views/AppIconBadge.h"

#include <QWidget>

namespace orv {

// An app's badge as a fixed-size widget, read out as the app's display name.
class AppIconBadgeView : public QWidget {
public:
  AppIconBadgeView(MeetingAction::App app, double size, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  AppIconBadge badge_;
};

} // namespace orv
