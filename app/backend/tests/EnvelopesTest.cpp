#include "app/backend/APIError.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/BulkDeleteRequest.h"
#include "app/backend/BulkDeleteResponse.h"
#include "app/backend/DeleteNoteResponse.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/ProfileImageResponse.h"
#include "app/backend/UserResponse.h"

#include "WireTestSupport.h"

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;

namespace {
const std::string user = R"({"id":1,"email":"a@b.c","created_at":"2025-01-01T00:00:00Z"})";
const std::string note =
    R"({"id":3,"user_id":1,"title":"t","transcript":"x","created_at":"2025-01-01T00:00:00Z"})";
} // namespace

TEST(Envelopes, ExamplesDecodeAndRoundTrip) {
  roundTrip<NoteResponse>(R"({"message":"Created","note":)" + note + "}");
  EXPECT_EQ(roundTrip<NotesResponse>(R"({"notes":[)" + note + "," + note + "]}").notes.size(), 2u);
  roundTrip<NotesResponse>(R"({"notes":[]})");
  EXPECT_EQ(roundTrip<EnhancementResponse>(R"({"enhanced_text":"Hi."})").title, std::nullopt);
  roundTrip<EnhancementResponse>(R"({"enhanced_text":"Hi.","title":"Greeting"})");
  roundTrip<MessageResponse>(R"({"message":"ok"})");
  EXPECT_EQ(roundTrip<AuthResponse>(R"({"message":"ok","token":"t","user":)" + user + "}").token,
            "t");
  auto anon = roundTrip<UserResponse>(R"({"authenticated":false})");
  EXPECT_FALSE(anon.user || anon.token);
  roundTrip<UserResponse>(R"({"authenticated":true,"token":"t","user":)" + user + "}");
  auto image = roundTrip<ProfileImageResponse>(R"({"hasProfileImage":false})");
  EXPECT_FALSE(image.data);
  roundTrip<ProfileImageResponse>(
      R"({"hasProfileImage":true,"data":"data:image/png;base64,AA=="})");
  roundTrip<DeleteNoteResponse>(R"({"message":"Deleted"})");
  EXPECT_EQ(roundTrip<BulkDeleteResponse>(R"({"message":"ok","deleted_count":3.0})").deletedCount,
            3);
  EXPECT_EQ(encoded(BulkDeleteRequest{{3, 1, 3}}),
            nlohmann::json::parse(R"({"note_ids":[3,1,3]})"));
  EXPECT_EQ(encoded(BulkDeleteRequest{}), nlohmann::json::parse(R"({"note_ids":[]})"));

  EXPECT_FALSE(roundTrip<OnboardingResponse>("{}").user);
  EXPECT_FALSE(roundTrip<OnboardingResponse>(R"({"user":null,"extra":1})").user);
  EXPECT_EQ(encoded(OnboardingResponse{}), nlohmann::json::object());
  auto withUser = roundTrip<OnboardingResponse>(R"({"user":)" + user + "}");
  EXPECT_EQ(encoded(withUser).size(), 1u);
  auto nullBody = decodeJson<std::optional<OnboardingResponse>>(std::string_view("null"));
  ASSERT_TRUE(nullBody);
  EXPECT_FALSE(nullBody->has_value());

  OnboardingRequest onboarding{"Ann", {}, std::nullopt, "email", std::nullopt};
  EXPECT_EQ(encoded(onboarding),
            nlohmann::json::parse(R"({"name":"Ann","typing_pains":[],"primary_pocket":"email"})"));
  roundTrip<OnboardingRequest>(R"({"name":"A","typing_pains":["slow"],"goal_focus":"speed",
                                   "primary_pocket":"note","privacy_mode":true})");
}

TEST(Envelopes, StrictnessFailsTheWholeReply) {
  expectFailures<UserResponse>(
      {{"{}", Kind::keyNotFound, "", "authenticated"},
       {R"({"authenticated":"true"})", Kind::typeMismatch, "authenticated", "Bool"},
       {R"({"authenticated":true,"user":{"id":1,"email":"e"}})", Kind::keyNotFound, "user",
        "created_at"}});
  expectFailures<ProfileImageResponse>(
      {{R"({"has_profile_image":true})", Kind::keyNotFound, "", "hasProfileImage"}});
  expectFailures<AuthResponse>(
      {{R"({"message":"ok","user":)" + user + "}", Kind::keyNotFound, "", "token"}});
  expectFailures<NoteResponse>(
      {{R"({"message":"ok","note":{"id":3,"user_id":1,"title":"t","transcript":"x"}})",
        Kind::keyNotFound, "note", "created_at"},
       {R"({"message":"ok"})", Kind::keyNotFound, "", "note"}});
  expectFailures<NotesResponse>(
      {{R"({"notes":[)" + note +
            R"(,{"id":"4","user_id":1,"title":"t","transcript":"x","created_at":"c"}]})",
        Kind::typeMismatch, "notes.1.id", "Int64"},
       {R"({"notes":null})", Kind::valueNotFound, "notes", "Array"}});
  expectFailures<BulkDeleteResponse>(
      {{R"({"message":"ok","deleted_count":"2"})", Kind::typeMismatch, "deleted_count", "Int64"}});
  expectFailures<EnhancementResponse>(
      {{R"({"title":"t"})", Kind::keyNotFound, "", "enhanced_text"}});
  expectFailures<OnboardingResponse>({{R"({"user":{"id":1}})", Kind::keyNotFound, "user", "email"},
                                      {R"({"user":"Ann"})", Kind::typeMismatch, "user", "User"}});
  expectFailures<OnboardingRequest>(
      {{R"({"name":"A","primary_pocket":"email"})", Kind::keyNotFound, "", "typing_pains"}});
}

TEST(APIError, AnyObjectDecodesAndOtherBodiesDoNot) {
  struct Case {
    std::string body;
    std::optional<std::string> description; // nothing: the body is not an APIError
  };
  const Case cases[] = {
      {"{}", "An unknown error occurred"},
      {R"({"message":"Try later"})", "Try later"},
      {R"({"error":"Bad","message":"Try later","code":"X","extra":[1]})", "Bad"},
      {R"({"error":null,"message":"m"})", "m"},
      {R"({"error":""})", ""},
      {R"({"error":5})", std::nullopt},
      {R"({"code":true})", std::nullopt},
      {"", std::nullopt},
      {"<html></html>", std::nullopt},
      {"[]", std::nullopt},
      {R"("text")", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = decodeJson<APIError>(c.body);
    ASSERT_EQ(r.value.has_value(), c.description.has_value()) << c.body;
    if (r)
      EXPECT_EQ(r->description(), *c.description) << c.body;
  }
  roundTrip<APIError>(R"({"error":"e","code":"EMAIL_VERIFICATION_REQUIRED"})");
  EXPECT_EQ(encoded(APIError{}), nlohmann::json::object());
}
