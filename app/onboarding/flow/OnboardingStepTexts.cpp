/*
 * Chooses the wording above each onboarding page with one switch over the step for titles and
 * another for subtitles. Key names come from the HotkeyNames passed in, so the dictation texts
 * follow the keys it reports. Neither function keeps state; each call builds a new string.
 */
#include "app/onboarding/flow/OnboardingStepTexts.h"

#include "platform/hotkeys/DesktopKeysGuide.h"

namespace orv {

std::string OnboardingStepTexts::title(OnboardingStep step, const std::string& name,
                                       const HotkeyNames& keys) {
  switch (step) {
  case OnboardingStep::perms:
    return "Allow two things to get started";
  case OnboardingStep::placement:
    return "Choose where it appears";
  case OnboardingStep::dictate:
    return "Tap " + keys.fn() + " twice. Start talking.";
  case OnboardingStep::app:
    // Where the keys are desktop shortcuts, the text names one combined shortcut to press;
    // otherwise it tells the user to add the command key to the key taught on the step before. The
    // subtitle makes the same distinction and the two must agree.
    if (keys.keysAreDesktopShortcuts())
      return "Press " + keys.commandFn() + " to write for the app you're in";
    return "Add " + keys.command() + " to write for the app you're in";
  case OnboardingStep::style:
    return "Choose how it writes in each app";
  case OnboardingStep::meeting:
    return "Let it take your meeting notes";
  case OnboardingStep::after:
    return "Your notes, moments after you stop";
  case OnboardingStep::speed:
    return "Speaking is four times faster than typing";
  case OnboardingStep::streak:
    // An empty name drops the comma too: "Alex" gives "A little every day, Alex", no name gives "A
    // little every day".
    return name.empty() ? "A little every day" : "A little every day, " + name;
  case OnboardingStep::account:
    return {};
  }
  // Reached only by a value that is none of the enumerators; the switch has no default, which lets
  // compilers warn when a new step has no text.
  return {};
}

std::string OnboardingStepTexts::subtitle(OnboardingStep step, const HotkeyNames& keys) {
  switch (step) {
  case OnboardingStep::perms:
    return "Orvindle needs to hear you and type for you. Your voice stays on this computer.";
  case OnboardingStep::placement:
    return "You'll see it while you speak. You can change this any time in Settings.";
  case OnboardingStep::dictate: {
    // Off X11 the step also says which way the key works on this desktop.
    const std::string brief = DesktopKeysGuide::current(keys.fn()).brief;
    // The guide's sentence is joined with its own leading space, so an empty brief leaves no
    // trailing blank.
    return "When you're done, tap " + keys.fn() +
           " once. Your words appear wherever you're typing." + (brief.empty() ? "" : " " + brief);
  }
  case OnboardingStep::app:
    if (keys.keysAreDesktopShortcuts())
      return "Press " + keys.commandFn() +
             ", and it writes to suit the app you're in. Short in WhatsApp. Polished in Gmail.";
    return "Hold " + keys.command() + " and tap " + keys.fn() +
           ", and it writes to suit the app you're in. Short in WhatsApp. "
           "Polished in Gmail.";
  case OnboardingStep::style:
    return "Tap an app to see how the same words come out.";
  case OnboardingStep::meeting:
    return "Stay in the conversation. Orvindle listens and writes it all up.";
  case OnboardingStep::after:
    return "A summary, who's doing what, and anything you need to send.";
  case OnboardingStep::speed:
    return "Most people speak about 162 words a minute and type about 40.";
  case OnboardingStep::streak:
    return "Use it once a day to build a streak. Miss a day and it starts again.";
  case OnboardingStep::account:
    return {};
  }
  return {};
}

} // namespace orv
