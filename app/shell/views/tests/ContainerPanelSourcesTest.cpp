// The follow-up card's schedule and recipient lines as the application's panels read them.
#include "app/shell/views/ContainerPanelSources.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

MeetingAction action(MeetingAction::App app, std::string title, std::string who = "",
                     std::string whenHint = "") {
  MeetingAction a;
  a.app = app;
  a.title = std::move(title);
  a.who = std::move(who);
  a.whenHint = std::move(whenHint);
  return a;
}

TEST(ContainerPanelSources, TheFollowUpCardReadsTheScheduleAndTheRecipient) {
  const PanelSources sources = ContainerPanelSources::make();
  ASSERT_TRUE(sources.actionSchedule);
  ASSERT_TRUE(sources.actionRecipient);

  // A calendar action with a day but no time: the day, and the note that no time was said.
  auto summary = PanelTexts::actionSummary(
      action(MeetingAction::App::calendar, "Review the budget", "", "tomorrow"),
      sources.actionSchedule, sources.actionRecipient);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->tone, PanelTexts::ActionSummary::Tone::accent);
  EXPECT_NE(summary->text.find(" \u00B7 no time said, you will need to move it"), std::string::npos)
      << summary->text;
  // With a time said, the time shows and the note does not.
  summary = PanelTexts::actionSummary(
      action(MeetingAction::App::reminders, "Call the bank", "", "tomorrow at 3pm"),
      sources.actionSchedule, sources.actionRecipient);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->text.find("no time said"), std::string::npos) << summary->text;
  EXPECT_FALSE(summary->text.empty());

  // A mail without anyone to send it to: the missing recipient, in the warning colour.
  summary = PanelTexts::actionSummary(action(MeetingAction::App::gmail, "Send the deck"),
                                      sources.actionSchedule, sources.actionRecipient);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->tone, PanelTexts::ActionSummary::Tone::warning);
  EXPECT_EQ(summary->text, "No recipient. You will need to fill in the To: field.");

  // Other targets show who, as before.
  summary = PanelTexts::actionSummary(action(MeetingAction::App::slack, "Ping the team", "Ada"),
                                      sources.actionSchedule, sources.actionRecipient);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->text, "Ada");
}

} // namespace
} // namespace orv
