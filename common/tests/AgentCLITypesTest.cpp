/*
 * Checks the agent CLI values by comparing parsed, encoded and decoded results with literal
 * expectations. The configuration, request and draft tests pass JSON text through decodeJson,
 * which gives an empty result on failure, and send values back through toJson. withoutKey makes
 * broken documents by removing one key from a good one, so a refusal can be put down to that key.
 * The tests share constants but no changing state, so they can run in any order.
 */
#include "base/StrictJson.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIError.h"
#include "common/AgentCLIProvider.h"
#include "common/AgentCLIRequest.h"
#include "common/AgentProjectDrafts.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A complete document with all four keys, used both as the good input and as the base for the
// broken ones. Its bookmark text is the base64 form of the three bytes 0, 1 and 2, which the
// encoding test builds by hand.
const char* const fullConfiguration =
    R"({"executablePath":"/bin/x","executableBookmark":"AAEC","model":"m","argumentsJSON":"[]"})";

// Works on a parsed copy, so the source text stays whole for the next key. Erasing a key that is
// not there changes nothing, so a misspelled key leaves a valid document and the caller's
// EXPECT_FALSE then fails.
nlohmann::json withoutKey(const char* text, const char* key) {
  auto json = nlohmann::json::parse(text);
  json.erase(key);
  return json;
}

} // namespace

TEST(AgentCLIProviderTest, ParsesOnlyExactRawValues) {
  struct Case {
    const char* text;
    std::optional<AgentCLIProvider> provider;
  } cases[] = {{"codex", AgentCLIProvider::codex},
               {"claude", AgentCLIProvider::claude},
               {"gemini", AgentCLIProvider::gemini},
               {"custom", AgentCLIProvider::custom},
               {"Claude", std::nullopt},
               {"CODEX", std::nullopt},
               {" codex", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(agentCLIProvider(c.text), c.provider) << c.text;
  auto all = allCases<AgentCLIProvider>();
  // Asserted first because the indexing after it would read past the end of a shorter list.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], AgentCLIProvider::codex);
  EXPECT_EQ(all[3], AgentCLIProvider::custom);
  EXPECT_EQ(displayName(AgentCLIProvider::claude), "Claude Code");
  EXPECT_EQ(displayName(AgentCLIProvider::gemini), "Gemini CLI");
}

TEST(AgentCLIErrorTest, TextsAreExact) {
  EXPECT_EQ(AgentCLIError::missingExecutable("Claude Code").description(),
            "Claude Code was not found. Install its CLI or choose the executable path, then sign "
            "in through that CLI.");
  EXPECT_EQ(AgentCLIError(AgentCLIError::Kind::invalidArguments).description(),
            "Custom arguments must be a JSON array of strings containing {prompt} or "
            "{request_file}.");
  EXPECT_EQ(AgentCLIError(AgentCLIError::Kind::emptyTask).description(),
            "Describe what you want the agent to do.");
  EXPECT_EQ(AgentCLIError(AgentCLIError::Kind::emptyNote).description(),
            "This note has no text to send yet.");
  EXPECT_EQ(AgentCLIError(AgentCLIError::Kind::terminalUnavailable).description(),
            "Terminal could not open the handoff. Check that Terminal is installed and try again.");
  // Read through what() rather than description(), so both ways to the text are covered. The
  // std::string makes this a comparison of characters; two char pointers would be compared by
  // address.
  EXPECT_EQ(AgentCLIError(AgentCLIError::Kind::helperUnavailable).what(),
            std::string("The CLI helper did not respond. Reopen Orvindle and try again."));
}

TEST(AgentCLIConfigurationTest, DefaultsAndEncoding) {
  AgentCLIConfiguration defaults;
  EXPECT_EQ(defaults.argumentsJSON, "[\"{prompt}\"]");
  EXPECT_EQ(defaults.argumentsJSON.size(), 12u);
  auto json = toJson(defaults);
  EXPECT_EQ(json.size(), 3u) << "no bookmark key when absent: " << json.dump();
  EXPECT_FALSE(json.contains("executableBookmark"));

  // The length is given because the first byte is zero: built from the literal alone, the string
  // would end there and be empty.
  AgentCLIConfiguration marked{"/bin/x", std::string("\x00\x01\x02", 3), "m", "[]"};
  EXPECT_EQ(toJson(marked)["executableBookmark"], "AAEC");
  auto back = decodeJson<AgentCLIConfiguration>(fullConfiguration);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, marked);
  EXPECT_NE(*back, AgentCLIConfiguration({"/bin/x", std::nullopt, "m", "[]"}))
      << "an absent bookmark equals only an absent one";
}

TEST(AgentCLIConfigurationTest, DecodingIsStrictOnTheThreeTexts) {
  auto nullBookmark = decodeJson<AgentCLIConfiguration>(
      R"({"executablePath":"","executableBookmark":null,"model":"","argumentsJSON":"x","extra":1})");
  ASSERT_TRUE(nullBookmark) << "null bookmark and unknown keys are fine";
  EXPECT_FALSE(nullBookmark->executableBookmark);
  EXPECT_EQ(nullBookmark->argumentsJSON, "x") << "decoded values take no defaults";

  // Removing a key and giving it a number are tried apart, since a missing text and a value of the
  // wrong type must both fail; neither falls back to the struct's default.
  for (const char* key : {"executablePath", "model", "argumentsJSON"}) {
    EXPECT_FALSE(decodeJson<AgentCLIConfiguration>(withoutKey(fullConfiguration, key).dump()))
        << key;
    auto wrongType = nlohmann::json::parse(fullConfiguration);
    wrongType[key] = 1;
    EXPECT_FALSE(decodeJson<AgentCLIConfiguration>(wrongType.dump())) << key;
  }
  // The bookmark may be absent or null, but a text that is there must be base64. Bad text fails
  // the whole document instead of reading as no bookmark.
  EXPECT_FALSE(decodeJson<AgentCLIConfiguration>(
      R"({"executablePath":"","executableBookmark":"not base64!","model":"","argumentsJSON":""})"));
}

TEST(AgentCLIRequestTest, CreatedAtIsSecondsSince2001) {
  // 86400.5 is one day and half a second after the start of 2001. The half is exact in binary, so
  // the decoded time can be compared for equality.
  const char* text = R"({"task":"t","title":"ti","transcript":"tr","noteText":"n",)"
                     R"("createdAt":86400.5,"timeZone":"Europe/Berlin"})";
  auto request = decodeJson<AgentCLIRequest>(text);
  ASSERT_TRUE(request);
  // 2001-01-02 00:00:00.5 UTC.
  EXPECT_EQ(request->createdAt,
            WallTime(std::chrono::seconds(978307200 + 86400)) + std::chrono::milliseconds(500));
  auto json = toJson(*request);
  EXPECT_TRUE(json["createdAt"].is_number());
  EXPECT_DOUBLE_EQ(json["createdAt"].get<double>(), 86400.5);
  auto back = decodeJson<AgentCLIRequest>(json.dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *request);
}

TEST(AgentCLIRequestTest, EveryKeyIsRequiredAndDatesAreNumbers) {
  const char* text = R"({"task":"t","title":"","transcript":"","noteText":"",)"
                     R"("createdAt":0,"timeZone":"UTC"})";
  ASSERT_TRUE(decodeJson<AgentCLIRequest>(text));
  for (const char* key : {"task", "title", "transcript", "noteText", "createdAt", "timeZone"})
    EXPECT_FALSE(decodeJson<AgentCLIRequest>(withoutKey(text, key).dump())) << key;
  auto isoDate = nlohmann::json::parse(text);
  isoDate["createdAt"] = "2025-01-01T00:00:00Z";
  EXPECT_FALSE(decodeJson<AgentCLIRequest>(isoDate.dump()));
}

TEST(AgentProjectDraftsTest, RequiredKeysOrderAndRoundTrip) {
  const char* draft = R"({"id":"a","title":"T","prompt":"P","contextSources":[],)"
                      R"("missingContext":[]})";
  auto drafts = decodeJson<AgentProjectDrafts>(std::string(R"({"summary":"s","projects":[)") +
                                               draft + R"(],"warnings":[],"more":true})");
  ASSERT_TRUE(drafts);
  EXPECT_EQ(drafts->projects.size(), 1u);
  EXPECT_FALSE(decodeJson<AgentProjectDrafts>(R"({"summary":"s","projects":[]})"))
      << "missing warnings";
  EXPECT_FALSE(decodeJson<AgentProjectDraft>(withoutKey(draft, "missingContext").dump()));

  AgentProjectDrafts a{"s", {{"1", "t", "p", {"https://x"}, {"owner?"}}}, {"w1", "w2"}};
  AgentProjectDrafts b = a;
  // Swapping two warnings leaves the same set of texts, so the inequality shows that equality
  // depends on their order.
  std::swap(b.warnings[0], b.warnings[1]);
  EXPECT_NE(a, b);
  auto back = decodeJson<AgentProjectDrafts>(toJson(a).dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, a);
  // An empty list is still written as [], as it must be for the result to decode, since
  // missingContext is a required key.
  EXPECT_TRUE(toJson(AgentProjectDraft{})["missingContext"].is_array());
}
