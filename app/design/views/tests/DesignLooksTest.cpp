// The design kit's looks that can be measured: controls that must be seen on a light surface
// are 3:1 at least against white, and tool tips follow the appearance.
#include "app/design/AppColor.h"
#include "app/design/views/DesignAlert.h"
#include "app/design/views/DesignStyle.h"
#include "app/design/views/DesignSwitch.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/design/views/QtTokens.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

// Qt allows a single QApplication in a process, so the tests share this one, made on first use and
// left undeleted. QApplication keeps referring to argc and argv, which is why they are static too.
QApplication& looksApp() {
  static int argc = 1;
  static char name[] = "design-looks-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Undoes the sRGB curve for each channel, then weights the results. The weights add up to 1, so
// white gives 1 and black gives 0.
double relativeLuminance(const QColor& colour) {
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. White on black
// gives 1.05 / 0.05 = 21, and equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DesignLooks, ControlsThatMustBeSeenStandOutFromALightSurface) {
  looksApp();
  DesktopAppearance appearance;
  // Applied before the colours are read, as none of the calls below names an appearance.
  appearance.apply(ThemePreference::light);
  const QColor white(Qt::white);
  const QColor surface = toQColor(AppColor::surface);
  struct Row {
    const char* what;
    QColor colour;
  };
  for (const auto& row :
       {Row{"off switch track", DesignSwitch::trackColour(false)},
        Row{"resting scroll thumb", DesignStyle::scrollThumbColour(false)},
        Row{"scroll thumb under the pointer", DesignStyle::scrollThumbColour(true)}}) {
    EXPECT_GE(contrast(row.colour, white), 3.0) << row.what;
    EXPECT_GE(contrast(row.colour, surface), 3.0) << row.what << " on the surface";
  }
}

TEST(DesignLooks, ToolTipsFollowTheAppearance) {
  looksApp();
  DesktopAppearance appearance;
  // Dark comes a second time after light, so a tool tip palette that was set once and then kept
  // fails on the second pass.
  for (bool dark : {true, false, true}) {
    appearance.apply(dark ? ThemePreference::dark : ThemePreference::light);
    const QPalette tip = QToolTip::palette();
    EXPECT_EQ(tip.color(QPalette::ToolTipBase), toQColor(AppColor::surfaceTertiary.resolved(dark)))
        << (dark ? "dark" : "light");
    EXPECT_EQ(tip.color(QPalette::ToolTipText), toQColor(AppColor::textPrimary.resolved(dark)))
        << (dark ? "dark" : "light");
    EXPECT_GE(contrast(tip.color(QPalette::ToolTipBase), tip.color(QPalette::ToolTipText)), 7.0);
  }
}

// A long message is shown whole: the alert grows to the wrapped lines' height.
TEST(DesignLooks, AnAlertShowsALongMessageWhole) {
  looksApp();
  const QString message = QString("Closing the window leaves Orvindle running. ").repeated(8);
  DesignAlert alert("Orvindle keeps running", message);
  alert.addButton("OK", DesignAlert::Role::primary, true);
  alert.show();
  // Runs the pending show and layout events, so that the heights below are those of the laid-out
  // window.
  QApplication::processEvents();
  auto* text = alert.findChild<QLabel*>("alertMessage");
  // ASSERT ends the test here, before a null label would be dereferenced.
  ASSERT_NE(text, nullptr);
  // Compares the label's height with what the wrapped text needs at its actual width; a smaller
  // label would cut off lines.
  EXPECT_GE(text->height(), text->heightForWidth(text->width()));
  EXPECT_GE(alert.height(), alert.heightForWidth(alert.width()));
  alert.reject();
}

} // namespace
} // namespace orv
