/*
 * Runs tables of web addresses and session codes through GoogleAmbrelleBase and compares the
 * optional link, a platform with its code, that comes back. meetingLink reads a link from an
 * address, while parseSessionCode reads one from the short platform/code text. An input that fits
 * no platform gives nullopt rather than a link with an empty code. The last loop ties the platform
 * names to the platforms by turning each into text and back.
 */
#include "common/GoogleAmbrelleBase.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

using AmbrellePlatform = GoogleAmbrelleBase::Platform;
using AmbrelleLink = std::optional<GoogleAmbrelleBase::Link>;

// Returns the optional type rather than the bare link, so a table row can hold either a link or
// std::nullopt.
AmbrelleLink linkOf(AmbrellePlatform platform, const char* code) {
  return GoogleAmbrelleBase::Link{platform, code};
}

} // namespace

// Many rows sit on either side of a limit. A Meet code is lower-case letters grouped 3-4-3, and a
// Zoom number has 9 to 12 digits, so 8 and 13 are refused. In these rows a Teams address gives
// "join" where the meetup-join or v2 part appears and "web" elsewhere; calendarv2 does not count
// as v2. Host case is ignored, but notzoom.us is not a subdomain of zoom.us.
TEST(GoogleAmbrelleBaseTest, MeetingAddressesGiveTheirPlatformAndCode) {
  struct Case {
    const char* url;
    AmbrelleLink link;
  } cases[] = {
      {"https://meet.google.com/abc-defg-hij", linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"https://meet.google.com/abc-defg-hij?authuser=0&pli=1",
       linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"https://meet.google.com/abc-defg-hij/", linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"https://MEET.Google.COM/abc-defg-hij", linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"https://meet.google.com/ABC-DEFG-HIJ", std::nullopt},
      {"https://meet.google.com/abc-defg-hijk", std::nullopt},
      {"https://meet.google.com/landing", std::nullopt},
      {"https://meet.google.com/", std::nullopt},
      // The scheme is compared as written.
      {"HTTPS://meet.google.com/abc-defg-hij", std::nullopt},
      {"http://meet.google.com/abc-defg-hij", std::nullopt},
      {"https://zoom.us/j/123456789?pwd=x", linkOf(AmbrellePlatform::zoom, "123456789")},
      {"https://zoom.us/wc/123456789012/join", linkOf(AmbrellePlatform::zoom, "123456789012")},
      {"https://acme.zoom.us/j/987654321", linkOf(AmbrellePlatform::zoom, "987654321")},
      // A number before the marker still counts: the first number of the whole path.
      {"https://zoom.us/123456789/s", linkOf(AmbrellePlatform::zoom, "123456789")},
      {"https://zoom.us/j/12345678", std::nullopt},
      {"https://zoom.us/j/1234567890123", std::nullopt},
      {"https://zoom.us/my/personal.room", std::nullopt},
      {"https://notzoom.us/j/123456789", std::nullopt},
      // Unicode numerics count as digits (here Arabic-Indic ones, percent-encoded).
      {"https://zoom.us/j/%D9%A1%D9%A2%D9%A3%D9%A4%D9%A5%D9%A6%D9%A7%D9%A8%D9%A9",
       linkOf(AmbrellePlatform::zoom, "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")},
      {"https://teams.microsoft.com/l/meetup-join/19%3ameeting",
       linkOf(AmbrellePlatform::teams, "join")},
      {"https://teams.live.com/v2/", linkOf(AmbrellePlatform::teams, "join")},
      {"https://teams.microsoft.com/_#/l/meetup-join/x", linkOf(AmbrellePlatform::teams, "join")},
      {"https://teams.microsoft.com/_#/calendarv2", linkOf(AmbrellePlatform::teams, "web")},
      {"https://teams.live.com/", linkOf(AmbrellePlatform::teams, "web")},
      {"https://example.com/abc-defg-hij", std::nullopt},
      {"not a url", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GoogleAmbrelleBase::meetingLink(c.url), c.link) << c.url;
  EXPECT_EQ(GoogleAmbrelleBase::meetCode("https://meet.google.com/abc-defg-hij?x=1"),
            "abc-defg-hij");
  // meetCode answers for Meet alone: a good Zoom address has a link but no Meet code.
  EXPECT_EQ(GoogleAmbrelleBase::meetCode("https://zoom.us/j/123456789"), std::nullopt);
}

// The text behaves as if split at slashes with empty pieces dropped, which is why
// /meet/abc-defg-hij and meet//abc-defg-hij pass. Two pieces must be left: meet/ leaves one and
// teams/join/extra three. The code "app" is accepted here for zoom, teams and facetime, though no
// address row above yields it.
TEST(GoogleAmbrelleBaseTest, SessionCodesPassOnlyWithAKnownPlatformAndAValidCode) {
  struct Case {
    const char* code;
    AmbrelleLink link;
  } cases[] = {
      {"meet/abc-defg-hij", linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"zoom/123456789", linkOf(AmbrellePlatform::zoom, "123456789")},
      {"zoom/app", linkOf(AmbrellePlatform::zoom, "app")},
      {"teams/join", linkOf(AmbrellePlatform::teams, "join")},
      {"teams/web", linkOf(AmbrellePlatform::teams, "web")},
      {"teams/app", linkOf(AmbrellePlatform::teams, "app")},
      {"facetime/app", linkOf(AmbrellePlatform::facetime, "app")},
      {"/meet/abc-defg-hij", linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"meet//abc-defg-hij", linkOf(AmbrellePlatform::meet, "abc-defg-hij")},
      {"meet/ABC-DEFG-HIJ", std::nullopt},
      {"zoom/12345678", std::nullopt},
      {"teams/meetup", std::nullopt},
      {"facetime/call", std::nullopt},
      {"webex/app", std::nullopt},
      {"Meet/abc-defg-hij", std::nullopt},
      {"meetabc-defg-hij", std::nullopt},
      {"meet/", std::nullopt},
      {"teams/join/extra", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GoogleAmbrelleBase::parseSessionCode(c.code), c.link) << c.code;
  // Walks allPlatforms, so a platform added there is checked too without a change here.
  for (AmbrellePlatform platform : GoogleAmbrelleBase::allPlatforms)
    EXPECT_EQ(GoogleAmbrelleBase::platformFromRaw(GoogleAmbrelleBase::rawValue(platform)),
              platform);
  EXPECT_EQ(GoogleAmbrelleBase::platformFromRaw("MEET"), std::nullopt);
}
