#pragma once

#include "app/onboarding/flow/OnboardingStyleApp.h"

#include <QWidget>

class QPainter;

namespace orv {

// An example application's small square icon with rounded corners: our own artwork for
// WhatsApp, Gmail and Slack ("AppTileWhatsApp", "AppTileGmail", "AppTileSlack"), a drawn note
// for Notes.
class StyleAppTile : public QWidget {
public:
  StyleAppTile(OnboardingStyleApp app, double size, QWidget* parent = nullptr);

  OnboardingStyleApp app() const { return app_; }
  // The artwork's resource path; empty for Notes, which is drawn.
  static QString artworkPath(OnboardingStyleApp app);
  static void paint(QPainter& painter, const QRectF& square, OnboardingStyleApp app);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  OnboardingStyleApp app_;
};

} // namespace orv
