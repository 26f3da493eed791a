#include "app/onboarding/flow/views/OnboardingTryItPages.h"

#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {
namespace {

QWidget* tryItPage(std::initializer_list<QWidget*> items) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  for (QWidget* item : items)
    column->addWidget(item);
  return page;
}

} // namespace

QWidget* OnboardingTryItPages::dictatePage() {
  using Kit = OnboardingPageKit;
  return tryItPage({
      Kit::shortcutRow({"fn", "fn"}, false, "Start", "Tap fn twice"),
      Kit::shortcutRow({"fn"}, false, "Finish", "Tap fn once"),
      Kit::appChipsSection("Works anywhere you type",
                           {"Email", "Notes", "Messages", "Search", "Docs"}),
  });
}

QWidget* OnboardingTryItPages::appPage() {
  using Kit = OnboardingPageKit;
  return tryItPage({
      Kit::shortcutRow({"⌘", "fn"}, true, "Start", "Hold ⌘, tap fn"),
      Kit::shortcutRow({"⌘", "fn"}, true, "Finish", "Do the same again"),
      Kit::appChipsSection("Works in", {"WhatsApp", "Gmail", "Slack", "Outlook", "Messages"}),
      Kit::pageNote("Next, choose a style for each app."),
  });
}

} // namespace orv
