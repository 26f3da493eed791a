/*
 * Assembles two instruction pages from the kit's shortcut rows, chips and notes. Key names are
 * read once while a page is built and copied into its texts, so a page has to be built again to
 * show other names.
 */
#include "app/onboarding/flow/views/OnboardingTryItPages.h"

#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {
// If fn() gives "Fn", the first row gets that key twice and reads "Tap Fn twice".
QWidget* OnboardingTryItPages::dictatePage(const HotkeyNames& keys) {
  using Kit = OnboardingPageKit;
  const QString fn = QString::fromStdString(keys.fn());
  return Kit::column({
      Kit::shortcutRow({fn, fn}, false, "Start", "Tap " + fn + " twice"),
      Kit::shortcutRow({fn}, false, "Finish", "Tap " + fn + " once"),
      Kit::appChipsSection("Works anywhere you type",
                           {"Email", "Notes", "Messages", "Search", "Docs"}),
  });
}

// Both rows show the same two keys, because the same gesture starts and finishes.
QWidget* OnboardingTryItPages::appPage(const HotkeyNames& keys) {
  using Kit = OnboardingPageKit;
  const QString command = QString::fromStdString(keys.command());
  const QString fn = QString::fromStdString(keys.fn());
  return Kit::column({
      Kit::shortcutRow({command, fn}, true, "Start", "Hold " + command + ", tap " + fn),
      Kit::shortcutRow({command, fn}, true, "Finish", "Do the same again"),
      Kit::appChipsSection("Works in", {"WhatsApp", "Gmail", "Slack", "Outlook", "Signal"}),
      Kit::pageNote("Next, choose a style for each app."),
  });
}

} // namespace orv
