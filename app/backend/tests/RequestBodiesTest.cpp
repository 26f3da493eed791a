/*
 * Compares the JSON of the request types with exact expected bodies, then checks how strictly
 * requests and replies are decoded. One table holds the encoded values; some of its rows are
 * decoded again to show that nothing is lost on the way. The failure cases name the kind, path and
 * detail of the first thing wrong.
 */
#include "app/backend/DictionaryRequest.h"
#include "app/backend/DictionaryResponse.h"
#include "app/backend/Empty.h"
#include "app/backend/EnhanceRequest.h"
#include "app/backend/ExchangeRequest.h"
#include "app/backend/ForgotRequest.h"
#include "app/backend/GoogleRequest.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/NotifPrefs.h"
#include "app/backend/RefreshRequest.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/TokenResponse.h"
#include "app/backend/VerifyRequest.h"

#include "WireTestSupport.h"

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;
using nlohmann::json;

TEST(RequestBodies, EncodeWithTheirKeysAndRoundTrip) {
  struct Case {
    json encoded;
    std::string expected;
  };
  EnhanceRequest tidy{.text = "hi",
                      .pocketType = "note",
                      .userName = "Ann Lee",
                      .customDictionary = "Orvindle,Kubernetes",
                      .cleanupOnly = true};
  // The industry is not set in either request, yet both bodies carry "everyday", the default. The
  // cleanup flag is left unset here, and its key must then be missing.
  EnhanceRequest calendar{.text = "t", .pocketType = "text", .customPrompt = "P"};
  // The round trips below pick rows by index (0, 3, 5, 9 and 11), so new rows belong at the end.
  // An absent optional drops its key, while an empty string is sent: a signup name of "" gives
  // "name":"". The email in ForgotRequest is not trimmed. The public_client value is the string
  // "true", not a boolean.
  const Case cases[] = {
      {encoded(tidy), R"({"text":"hi","pocket_type":"note","industry":"everyday",
          "user_name":"Ann Lee","custom_dictionary":"Orvindle,Kubernetes","cleanup_only":true})"},
      {encoded(calendar),
       R"({"text":"t","pocket_type":"text","industry":"everyday","custom_prompt":"P"})"},
      {encoded(SignupRequest{"a@b.c", "pw", std::nullopt, true}),
       R"({"email":"a@b.c","password":"pw","accepted_terms":true})"},
      {encoded(SignupRequest{"a@b.c", "pw", "", false}),
       R"({"email":"a@b.c","password":"pw","name":"","accepted_terms":false})"},
      {encoded(LoginRequest{"a@b.c", "pw"}), R"({"email":"a@b.c","password":"pw"})"},
      {encoded(GoogleRequest{"c", "v", "r:/cb"}),
       R"({"code":"c","code_verifier":"v","redirect_uri":"r:/cb"})"},
      {encoded(VerifyRequest{"123456"}), R"({"code":"123456"})"},
      {encoded(ForgotRequest{" A@B.c\n"}), R"({"email":" A@B.c\n"})"},
      {encoded(ExchangeRequest{"c", "r", "id", "", std::nullopt}),
       R"({"code":"c","redirect_uri":"r","client_id":"id","code_verifier":"","public_client":"true"})"},
      {encoded(ExchangeRequest{"c", "r", "id", "v", "a b"}),
       R"({"code":"c","redirect_uri":"r","client_id":"id","code_verifier":"v","scope":"a b","public_client":"true"})"},
      {encoded(RefreshRequest{"rt", std::nullopt, std::nullopt}),
       R"({"refresh_token":"rt","public_client":"true"})"},
      {encoded(NotifPrefs{.weeklyTip = false}),
       R"({"weeklyDigest":true,"voiceLetter":true,"weeklyTip":false,"softwareUpdates":true,"crmUpdates":false})"},
      {encoded(DictionaryRequest{{"Orvindle", "Kubernetes"}}),
       R"({"words":["Orvindle","Kubernetes"]})"},
      {encoded(Empty{}), "{}"},
  };
  for (const auto& c : cases) {
    // Both sides are compared as parsed JSON, so key order and spacing do not matter.
    EXPECT_EQ(c.encoded, json::parse(c.expected)) << c.expected;
  }
  roundTrip<EnhanceRequest>(cases[0].encoded.dump());
  roundTrip<SignupRequest>(cases[3].encoded.dump());
  roundTrip<ExchangeRequest>(cases[9].encoded.dump());
  // The table row for RefreshRequest leaves out client_id and scope, so this body covers them.
  roundTrip<RefreshRequest>(
      R"({"refresh_token":"rt","client_id":"c","scope":"s","public_client":"true"})");
  roundTrip<NotifPrefs>(cases[11].encoded.dump());
  roundTrip<GoogleRequest>(cases[5].encoded.dump());
}

TEST(RequestBodies, RepliesAndStrictness) {
  auto token = roundTrip<TokenResponse>(R"({"access_token":"a","refresh_token":"r",
      "expires_in":3599,"token_type":"Bearer"})");
  EXPECT_EQ(token.expiresIn, 3599);
  // A null expires_in is read as absent, so encoding it again leaves the key out.
  EXPECT_EQ(encoded(roundTrip<TokenResponse>(R"({"access_token":"a","expires_in":null})")),
            json::parse(R"({"access_token":"a"})"));
  roundTrip<DictionaryResponse>(R"({"words":[]})");
  // Empty accepts any well-formed JSON, whatever its type.
  for (const char* body : {"{}", "null", "[1]", "\"x\"", "0", R"({"a":{"b":[]}})"})
    EXPECT_TRUE(decodeJson<Empty>(std::string_view(body))) << body;
  // The text must still parse, so a reply with no body at all fails, as does an HTML page.
  for (const char* body : {"", "{", "<html>"})
    EXPECT_FALSE(decodeJson<Empty>(std::string_view(body))) << body;

  // Numbers in quotes are not converted: "3600" is a type mismatch, not 3600.
  expectFailures<TokenResponse>(
      {{R"({"refresh_token":"r"})", Kind::keyNotFound, "", "access_token"},
       {R"({"access_token":"a","expires_in":"3600"})", Kind::typeMismatch, "expires_in", "Int64"}});
  expectFailures<DictionaryResponse>(
      {{"{}", Kind::keyNotFound, "", "words"},
       {R"({"words":["a",2]})", Kind::typeMismatch, "words.1", "String"}});
  expectFailures<SignupRequest>({{R"({"email":"e","password":"p","accepted_terms":"true"})",
                                  Kind::typeMismatch, "accepted_terms", "Bool"}});
  expectFailures<ExchangeRequest>(
      {{R"({"code":"c","redirect_uri":"r","client_id":"i","code_verifier":"",
                                       "public_client":true})",
        Kind::typeMismatch, "public_client", "String"}});
  // Defaults apply when the value is built in code, not when it is decoded. A body without
  // crmUpdates fails, although NotifPrefs fills in false for it in the table above; the same holds
  // for industry in the next check.
  expectFailures<NotifPrefs>(
      {{R"({"weeklyDigest":true,"voiceLetter":true,"weeklyTip":true,"softwareUpdates":true})",
        Kind::keyNotFound, "", "crmUpdates"}});
  expectFailures<EnhanceRequest>(
      {{R"({"text":"t","pocket_type":"note"})", Kind::keyNotFound, "", "industry"}});
}
