// The follow-up action record: lenient decoding, its JSON round trip, ordering by priority, the
// target tables and the transcript key.
#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/actions/MeetingActionExtractor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace orv;
using Json = nlohmann::json;

namespace {

// A valid record with all ten keys, in the camelCase the app itself stores. Each case below spoils
// one thing in a fresh copy.
Json fullActionJson() {
  return {{"title", "Email Sam"}, {"kind", "email"},    {"app", "gmail"},
          {"detail", "Send it"},  {"who", "Sam"},       {"whenHint", "tomorrow"},
          {"needsFile", true},    {"confidence", 0.75}, {"quote", "I'll email Sam"},
          {"priority", "high"}};
}

MeetingAction prioritised(const char* title, MeetingAction::Priority p) {
  MeetingAction a;
  a.title = title;
  a.priority = p;
  return a;
}

} // namespace

// Unknown values fall back: a kind to task, an app to unknown, a priority to normal. Kind and app
// must match in case, while priority ignores case and may be missing or null. A missing key
// elsewhere or a value of the wrong type makes the whole record fail.
TEST(MeetingActionModel, DecodesLenientlyWhereAllowedAndFailsOnMissingFields) {
  using P = MeetingAction::Priority;
  struct Row {
    const char* name;
    std::function<void(Json&)> edit;
    // When this is false, the remaining expectations are left at their defaults and are not looked
    // at.
    bool decodes;
    MeetingAction::Kind kind;
    MeetingAction::App app;
    P priority;
  } rows[] = {
      {"as written", [](Json&) {}, true, MeetingAction::Kind::email, MeetingAction::App::gmail,
       P::high},
      {"unknown kind", [](Json& j) { j["kind"] = "reminder"; }, true, MeetingAction::Kind::task,
       MeetingAction::App::gmail, P::high},
      {"kind in capitals", [](Json& j) { j["kind"] = "Email"; }, true, MeetingAction::Kind::task,
       MeetingAction::App::gmail, P::high},
      {"app in capitals", [](Json& j) { j["app"] = "Gmail"; }, true, MeetingAction::Kind::email,
       MeetingAction::App::unknown, P::high},
      {"appleNotes", [](Json& j) { j["app"] = "appleNotes"; }, true, MeetingAction::Kind::email,
       MeetingAction::App::appleNotes, P::high},
      {"no priority", [](Json& j) { j.erase("priority"); }, true, MeetingAction::Kind::email,
       MeetingAction::App::gmail, P::normal},
      {"null priority", [](Json& j) { j["priority"] = nullptr; }, true, MeetingAction::Kind::email,
       MeetingAction::App::gmail, P::normal},
      {"HIGH", [](Json& j) { j["priority"] = "HIGH"; }, true, MeetingAction::Kind::email,
       MeetingAction::App::gmail, P::high},
      {"Low", [](Json& j) { j["priority"] = "Low"; }, true, MeetingAction::Kind::email,
       MeetingAction::App::gmail, P::low},
      {"urgent", [](Json& j) { j["priority"] = "urgent"; }, true, MeetingAction::Kind::email,
       MeetingAction::App::gmail, P::normal},
      {"extra key", [](Json& j) { j["owner"] = "me"; }, true, MeetingAction::Kind::email,
       MeetingAction::App::gmail, P::high},
      {"no quote", [](Json& j) { j.erase("quote"); }, false, {}, {}, {}},
      {"no kind", [](Json& j) { j.erase("kind"); }, false, {}, {}, {}},
      {"confidence as text", [](Json& j) { j["confidence"] = "high"; }, false, {}, {}, {}},
      {"needsFile as number", [](Json& j) { j["needsFile"] = 1; }, false, {}, {}, {}},
      {"priority as number", [](Json& j) { j["priority"] = 2; }, false, {}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for every row, so one row's edit does not carry over into the next.
    Json j = fullActionJson();
    row.edit(j);
    auto decoded = decodeJsonValue<MeetingAction>(j);
    ASSERT_EQ(bool(decoded), row.decodes);
    // A failed decode holds no value, so the loop must go on before anything reads through it.
    if (!row.decodes)
      continue;
    EXPECT_EQ(decoded->kind, row.kind);
    EXPECT_EQ(decoded->app, row.app);
    EXPECT_EQ(decoded->priority, row.priority);
    EXPECT_EQ(decoded->quote, "I'll email Sam");
  }
}

// The input has nine keys and the output ten, because the default priority is written out as
// "normal". A record read back therefore no longer depends on the default.
TEST(MeetingActionModel, EncodingWritesAllTenKeysAndRoundTrips) {
  Json noPriority = fullActionJson();
  noPriority.erase("priority");
  auto decoded = decodeJsonValue<MeetingAction>(noPriority);
  ASSERT_TRUE(decoded);
  Json encoded = toJson(*decoded);
  EXPECT_EQ(encoded.size(), 10u);
  EXPECT_EQ(encoded["priority"], "normal");
  EXPECT_EQ(encoded["whenHint"], "tomorrow");
  EXPECT_EQ(encoded["needsFile"], true);
  auto again = decodeJsonValue<MeetingAction>(encoded);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *decoded);

  // A record with several fields left at their defaults and values other than those of the JSON
  // sample. 0.125 is exact in binary, so the comparison of the doubles cannot fail through
  // rounding.
  MeetingAction odd;
  odd.title = "Ping";
  odd.app = MeetingAction::App::appleNotes;
  odd.kind = MeetingAction::Kind::file;
  odd.priority = MeetingAction::Priority::low;
  odd.confidence = 0.125;
  EXPECT_EQ(*decodeJsonValue<MeetingAction>(toJson(odd)), odd);
}

// Both the low item and the first high one are given ahead of the normal one, and the two high
// ones are apart. The sort must move them without swapping "high 1" and "high 2".
TEST(MeetingActionModel, SortsStablyHighNormalLow) {
  using P = MeetingAction::Priority;
  auto sorted = MeetingAction::sortedByPriority(
      {prioritised("low", P::low), prioritised("high 1", P::high), prioritised("normal", P::normal),
       prioritised("high 2", P::high)});
  std::vector<std::string> titles;
  for (const auto& a : sorted)
    titles.push_back(a.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"high 1", "high 2", "normal", "low"}));
}

// The id is the two texts joined with nothing between them. Kind, priority and app take no part,
// so two actions with the same title and quote are one and the same to whatever is keyed by id,
// such as the runner's outcomes.
TEST(MeetingActionModel, IdIsTitleThenQuoteWhateverTheApp) {
  MeetingAction mail{"Email Sam", MeetingAction::App::gmail};
  mail.quote = "send it";
  MeetingAction chat = mail;
  chat.app = MeetingAction::App::slack;
  EXPECT_EQ(mail.id(), "Email Samsend it");
  EXPECT_EQ(mail.id(), chat.id());
}

TEST(MeetingActionModel, TargetTables) {
  using App = MeetingAction::App;
  // An empty list means there is no desktop application to open for the target.
  EXPECT_TRUE(MeetingAction::bundleIdentifiers(App::gmail).empty());
  EXPECT_TRUE(MeetingAction::bundleIdentifiers(App::unknown).empty());
  // The list is in order of preference, since the runner tries the identifiers one after another
  // until one opens.
  EXPECT_EQ(MeetingAction::bundleIdentifiers(App::outlook),
            (std::vector<std::string>{"com.microsoft.Outlook", "com.apple.mail"}));
  EXPECT_EQ(MeetingAction::bundleIdentifiers(App::orvindle).size(), 1u);
  EXPECT_EQ(MeetingAction::assetImageName(App::gmail), "ServiceIconGmail");
  EXPECT_EQ(MeetingAction::assetImageName(App::slack), "ServiceIconSlack");
  // An empty image name means the target has no picture of its own, and the symbol name below is
  // there for that case.
  EXPECT_EQ(MeetingAction::assetImageName(App::outlook), "");
  EXPECT_EQ(MeetingAction::fallbackSymbolName(App::outlook), "envelope.fill");
  EXPECT_EQ(MeetingAction::fallbackSymbolName(App::sms), "bubble.left.fill");
  EXPECT_EQ(MeetingAction::fallbackSymbolName(App::unknown), "checkmark.circle");
  EXPECT_EQ(MeetingAction::displayName(App::sms), "Messages");
  EXPECT_EQ(MeetingAction::actionTitle(App::reminders), "Add reminder");
  EXPECT_EQ(MeetingAction::rawValue(App::appleNotes), "appleNotes");
}

// Every byte must give two digits. The bytes 10 and 0 become "0a00", where unpadded output would
// give "a0" and different digests could end up with the same text.
TEST(MeetingActionModel, HexDigestKeepsLeadingZerosAndTheKeyHashesTheUntrimmedText) {
  ByteVector digest(32, 0);
  digest[0] = 10;
  digest[31] = 0xff;
  const std::string hex = MeetingActionExtractor::hexDigest(digest);
  EXPECT_EQ(hex.size(), 64u);
  EXPECT_EQ(hex.substr(0, 4), "0a00");
  EXPECT_EQ(hex.substr(62), "ff");

  // The key is the note's id, a "#" and the 64 hex digits of the text's hash, so equal texts in
  // different notes do not share an entry.
  EXPECT_EQ(MeetingActionExtractor::cacheKey(7, ""),
            "7#e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // A single trailing space gives another key, so a remembered result holds for exactly that text.
  EXPECT_NE(MeetingActionExtractor::cacheKey(7, "note"),
            MeetingActionExtractor::cacheKey(7, "note "));
}

TEST(MeetingActionModel, TheTakePathIsNotConfigured) {
  std::optional<Outcome<std::vector<MeetingAction>>> got;
  // The completion is called before extract returns, which is why the result can be checked on the
  // next line without waiting.
  MeetingActionExtractor().extract("Email Sam tomorrow", [&](auto r) { got = r; });
  // The check for a value comes first, so an extractor that never calls back fails here and is not
  // read through an empty optional.
  ASSERT_TRUE(got && !got->ok());
  try {
    // The error is an exception pointer, so its type can be seen only by throwing it again. An
    // exception of another type leaves this block and fails the test.
    std::rethrow_exception(got->error());
  } catch (const MeetingActionExtractor::ExtractionError& e) {
    EXPECT_STREQ(e.what(), "Action extraction is not configured on this computer.");
  }
}
