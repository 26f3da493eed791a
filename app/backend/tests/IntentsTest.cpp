#include "app/backend/IntentsExtractResponse.h"

#include "WireTestSupport.h"

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;

TEST(IntentsExtractResponse, EmptyObjectAndAbsentVersusEmptyLists) {
  auto empty = roundTrip<IntentsExtractResponse>("{}");
  EXPECT_TRUE(empty.reminders.empty() && empty.expenseDrafts.empty());
  EXPECT_FALSE(empty.rawIntents || empty.formatHint || empty.lowConfidenceWords);
  EXPECT_EQ(empty.id(), "|||||||");
  auto j = encoded(empty);
  for (const char* key : {"reminders", "calendarEvents", "emailDrafts", "smsDrafts",
                          "whatsappDrafts", "followUps", "invoiceDrafts", "expenseDrafts"})
    EXPECT_EQ(j.at(key), nlohmann::json::array()) << key;
  EXPECT_FALSE(j.contains("lowConfidenceWords"));

  auto nulls = roundTrip<IntentsExtractResponse>(
      R"({"reminders":null,"lowConfidenceWords":null,"formatHint":null})");
  EXPECT_FALSE(nulls.lowConfidenceWords);
  auto sentEmpty = roundTrip<IntentsExtractResponse>(R"({"lowConfidenceWords":[]})");
  ASSERT_TRUE(sentEmpty.lowConfidenceWords);
  EXPECT_TRUE(encoded(sentEmpty).contains("lowConfidenceWords"));
}

TEST(IntentsExtractResponse, FullExampleAndIds) {
  auto v = roundTrip<IntentsExtractResponse>(R"({
    "reminders":[{"id":"r1","title":"Call Bo","dueAt":"2025-03-05T09:00:00Z"},
                 {"id":"r2","title":"Pay","dueAt":"2025-03-06","leadMinutes":30,"confidence":"low"}],
    "calendarEvents":[{"id":"c1","title":"Sync","startAt":"s","endAt":"e",
        "attendees":["  Ann ","\n","Bo\u2028",""," "],"location":"Room 1","ambiguityFlags":["time_of_day"]}],
    "emailDrafts":[{"id":"m1","toName":"  Ann \n","toEmailHint":"   ","subject":"Hi","body":"B",
        "attachInvoice":{"kind":"number","reference":"INV-7"}}],
    "smsDrafts":[{"id":"s1","toName":" Bo ","toPhoneHint":" +1 555 ","body":"b"}],
    "whatsappDrafts":[{"id":"w1","toName":"Cy","body":"b","sendAt":"t"}],
    "followUps":[{"id":"f1","clientNameRef":" Acme ","actionType":"call","summary":"s","dueAt":"d"}],
    "invoiceDrafts":[{"id":"i1","clientName":" Acme ","clientEmail":" ap@acme.test ",
        "lineItems":[{"description":"Work","quantity":2,"unitPrice":99.5}]},
        {"id":"i2","clientName":"B","lineItems":null}],
    "expenseDrafts":[{"id":"x1","vendor":" Cafe ","amount":12,"currency":"EUR"}],
    "rawIntents":"raw","formatHint":{"kind":"template","value":"Weekly","trigger":"use my template"},
    "lowConfidenceWords":["Acme"]})");
  EXPECT_EQ(v.calendarEvents[0].attendees, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(v.emailDrafts[0].toName, "Ann");
  EXPECT_EQ(v.emailDrafts[0].toEmailHint, "");
  EXPECT_FALSE(v.emailDrafts[0].usableEmailHint());
  EXPECT_EQ(v.smsDrafts[0].toName, "Bo");
  EXPECT_EQ(v.smsDrafts[0].toPhoneHint, "+1 555");
  EXPECT_EQ(v.followUps[0].clientNameRef, "Acme");
  EXPECT_EQ(v.invoiceDrafts[0].clientEmail, "ap@acme.test");
  EXPECT_TRUE(v.invoiceDrafts[1].lineItems.empty());
  EXPECT_EQ(v.expenseDrafts[0].amount, 12.0);
  EXPECT_EQ(v.expenseDrafts[0].vendor, " Cafe ");
  EXPECT_EQ(v.formatHint->id(), "template:Weekly");
  EXPECT_EQ(v.id(), "r1,r2|c1|m1|s1|w1|f1|i1,i2|x1");

  IntentsExtractResponse two;
  two.reminders = {{"a", "t", "d", {}, {}}};
  two.expenseDrafts = {{"z", "v", 1, {}, {}, {}, {}, {}}};
  EXPECT_EQ(two.id(), "a|||||||z");
  ExtractedFormatHint hint{ExtractedFormatHint::Kind::pocket, "email", {}, {}};
  EXPECT_EQ(hint.id(), "pocket:email");
}

TEST(IntentsExtractResponse, AnyBadItemFailsTheWhole) {
  expectFailures<IntentsExtractResponse>({
      {R"({"calendarEvents":[{"id":"c","title":"t","startAt":"s","endAt":"e"}]})",
       Kind::keyNotFound, "calendarEvents.0", "attendees"},
      {R"({"calendarEvents":[{"id":"c","title":"t","startAt":"s","endAt":"e","attendees":null}]})",
       Kind::valueNotFound, "calendarEvents.0.attendees", "Array"},
      {R"({"invoiceDrafts":[{"id":"i","clientName":"c","lineItems":[{"description":"d","quantity":1}]}]})",
       Kind::keyNotFound, "invoiceDrafts.0.lineItems.0", "unitPrice"},
      {R"({"formatHint":{"kind":"style","value":"v"}})", Kind::dataCorrupted, "formatHint.kind",
       ""},
      {R"({"reminders":[{"id":"r","title":"t","dueAt":"d","leadMinutes":2.5}]})",
       Kind::dataCorrupted, "reminders.0.leadMinutes", ""},
      {R"({"reminders":[{"id":"r","title":"t","dueAt":"d","confidence":"medium"}]})",
       Kind::dataCorrupted, "reminders.0.confidence", ""},
      {R"({"emailDrafts":[{"id":"m","toName":"n","subject":"s","body":"b",
           "attachInvoice":{"kind":"id","reference":"r"}}]})",
       Kind::dataCorrupted, "emailDrafts.0.attachInvoice.kind", ""},
      {R"({"expenseDrafts":[{"id":"x","vendor":"v","amount":"12"}]})", Kind::typeMismatch,
       "expenseDrafts.0.amount", "Double"},
      {R"({"reminders":{}})", Kind::typeMismatch, "reminders", "Array"},
      {R"({"lowConfidenceWords":[1]})", Kind::typeMismatch, "lowConfidenceWords.0", "String"},
  });
}

TEST(ExtractedEmailDraft, UsableEmailHint) {
  using S = std::optional<std::string>;
  const std::pair<S, S> cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"SUPPORT@acme.com", std::nullopt},
      {"No-Reply@acme.com", std::nullopt},
      {"info", std::nullopt},
      {"team@x@y", std::nullopt},
      {"supportive@acme.com", "supportive@acme.com"},
      {"Ann.Lee@Acme.com", "Ann.Lee@Acme.com"},
      {"hello.world@acme.com", "hello.world@acme.com"},
  };
  for (const auto& [hint, usable] : cases) {
    ExtractedEmailDraft d;
    d.toEmailHint = hint;
    EXPECT_EQ(d.usableEmailHint(), usable) << hint.value_or("-");
  }
}
