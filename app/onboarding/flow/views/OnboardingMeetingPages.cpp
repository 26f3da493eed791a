/*
 * Builds the two meeting step pages from the page kit's information cards. Each call makes a new
 * widget tree without a parent, which the caller has to place in a layout or own. The first page
 * also hands its binding on to the mode toggle, which can later be fetched from the finished page
 * by its object name.
 */
#include "app/onboarding/flow/views/OnboardingMeetingPages.h"

#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/scenes/views/OnboardingMeetingModeToggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {
namespace {

// Hands the same card back, so a card can be named right inside a column's item list.
OnboardingCard* named(OnboardingCard* card, const char* name) {
  card->setObjectName(name);
  return card;
}

// The toggle at its own width on the leading edge, 4 more below it.
QWidget* toggleRow(Binding<OnboardingMeetingMode> mode) {
  auto* row = new QWidget;
  row->setObjectName("modeToggleRow");
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 4);
  auto* toggle = new OnboardingMeetingModeToggle(std::move(mode));
  // modeToggle() searches for this name, so both have to use the same constant.
  toggle->setObjectName(OnboardingMeetingPages::modeToggleName);
  layout->addWidget(toggle, 0, Qt::AlignLeft | Qt::AlignTop);
  // Takes the width the toggle leaves over.
  layout->addStretch(1);
  return row;
}

} // namespace

QWidget* OnboardingMeetingPages::meetingPage(Binding<OnboardingMeetingMode> mode,
                                             const HotkeyNames& keys) {
  using Kit = OnboardingPageKit;
  return Kit::column({
      toggleRow(std::move(mode)),
      named(Kit::infoCard("video.fill", "Video calls",
                          "When a Zoom or Meet call starts, click Record."),
            "infoCard.call"),
      named(Kit::infoCard("person.2.fill", "In the room",
                          QString::fromStdString("Press " + keys.fn() +
                                                 " and M to start. Press them again to stop.")),
            "infoCard.room"),
      Kit::pageNote(pageNote),
  });
}

QWidget* OnboardingMeetingPages::afterPage() {
  using Kit = OnboardingPageKit;
  return Kit::column({
      named(Kit::infoCard("eye.fill", "While it records",
                          "Hover over the top centre of the screen to read along."),
            "infoCard.recording"),
      named(Kit::infoCard("list.bullet.rectangle.fill", "When you stop",
                          "A summary, the to-dos, and prompts ready for Claude."),
            "infoCard.stopped"),
  });
}

OnboardingMeetingModeToggle* OnboardingMeetingPages::modeToggle(QWidget* page) {
  // The search covers the whole subtree, so it reaches the toggle although that sits one level
  // down in its row. A null page gives null.
  return page ? page->findChild<OnboardingMeetingModeToggle*>(modeToggleName) : nullptr;
}

} // namespace orv
