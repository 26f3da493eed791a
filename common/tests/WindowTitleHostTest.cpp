#include "common/WindowTitleHost.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(WindowTitleHostTest, TheLastKnownServiceAmongTheLastFourPartsGivesTheHost) {
  struct Case {
    std::optional<std::string> title;
    std::optional<std::string> host;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"Inbox (3) - sam@example.org - Gmail", "mail.google.com"},
      {"Inbox (3) - Gmail - Google Chrome", "mail.google.com"},
      // The browser's name is dropped before the last parts are looked at.
      {"Fix the parser by sam \u00B7 Pull Request #12 \u00B7 acme/app \u00B7 GitHub \u2014 Google "
       "Chrome",
       "github.com"},
      {"Weekly sync | Notion", "notion.so"},
      {"Music - Audio playing - YouTube", "youtube.com"},
      {"Standup \u2013 Slack", "app.slack.com"},
      {"Notifications - X - Firefox", "x.com"},
      {"  Google Docs  \n", "docs.google.com"},
      {"GMAIL", "mail.google.com"},
      // Outlook's title names the work and school web mail, not the consumer one.
      {"Mail - Sam Lee - Outlook", "outlook.office.com"},
      {"Inbox – Outlook — Microsoft Edge", "outlook.office.com"},
      {"Calendar | Outlook - Firefox", "outlook.office.com"},
      // Only the last four parts count.
      {"Gmail - a - b - c - d", std::nullopt},
      {"a - Gmail - b - c - d", "mail.google.com"},
      // A meeting tab with indicators and no service.
      {"Meet - abc-defg-hij - Audio playing - Camera and microphone in use - Google Chrome",
       std::nullopt},
      // Parts compare whole.
      {"gmail (2)", std::nullopt},
      {"Gmail inbox - Google Chrome", std::nullopt},
      {"Mygmail", std::nullopt},
      // A hyphen without spaces does not cut.
      {"notion-site - Chrome", std::nullopt},
      // The last matching part wins.
      {"Slack - Discord", "discord.com"},
      {"Twitter", "twitter.com"},
      {"Google Chrome", std::nullopt},
      {"Audio playing - Google Chrome", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hostFromWindowTitle(c.title), c.host) << c.title.value_or("(none)");
}
