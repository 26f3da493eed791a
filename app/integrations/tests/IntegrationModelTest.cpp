/*
 * Pins down text that the integration types expose: the raw enum values used in JSON, the
 * sentences carried by errors, and the account names for credentials. Enum round trips walk
 * allCases, so a case added later is covered without editing the loop, while the literal list and
 * the count must be changed by hand. Errors are checked through both of their text accessors
 * against one expected string. The tests share no state.
 */
#include "app/backend/NetworkError.h"
#include "app/integrations/IntegrationCategory.h"
#include "app/integrations/IntegrationConnectMode.h"
#include "app/integrations/IntegrationConnectionState.h"
#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/IntegrationError.h"
#include "base/StrictJson.h"
#include "platform/http/TransportError.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(IntegrationModel, EnumerationsTravelAsTheirRawValues) {
  EXPECT_EQ(*decodeJson<IntegrationCategory>(std::string_view(R"("Calendar")")),
            IntegrationCategory::calendar);
  // Matching is case sensitive: the enumerator is spelled calendar in C++, but its raw value is
  // "Calendar", so the lower-case text must fail to decode.
  EXPECT_FALSE(decodeJson<IntegrationCategory>(std::string_view(R"("calendar")")));
  std::vector<std::string_view> raw;
  for (auto c : allCases<IntegrationCategory>())
    raw.push_back(rawValue(c));
  EXPECT_EQ(raw, (std::vector<std::string_view>{"Email", "Calendar", "Messaging", "Automation",
                                                "Export"}));

  for (auto state : allCases<IntegrationConnectionState>()) {
    auto json = toJson(state);
    EXPECT_EQ(json, std::string(rawValue(state)));
    EXPECT_EQ(*decodeJsonValue<IntegrationConnectionState>(json), state);
  }
  // Without this count the loop above would also pass on an empty case list.
  EXPECT_EQ(allCases<IntegrationConnectionState>().size(), 4u);

  EXPECT_EQ(IntegrationConnectMode::apiKey("sk-...", "https://help.example"),
            (IntegrationConnectMode{IntegrationConnectMode::Kind::apiKey, "sk-...",
                                    "https://help.example"}));
  EXPECT_NE(IntegrationConnectMode::oauthSignIn(), IntegrationConnectMode::automatic());
}

TEST(IntegrationModel, ErrorTexts) {
  // The first two rows wrap a cause in an exception_ptr, so its wording has to be recovered from
  // the pointer and put after "Network error: ". An insufficientScope message is passed through
  // with no prefix, even when it is empty.
  struct Row {
    IntegrationError error;
    std::string text;
  } rows[] = {
      {IntegrationError::networkError(std::make_exception_ptr(NetworkError::noInternet())),
       "Network error: No internet connection"},
      {IntegrationError::networkError(
           std::make_exception_ptr(TransportError{TransportError::Code::timedOut, "x"})),
       "Network error: " + TransportError{TransportError::Code::timedOut, "x"}.description()},
      {IntegrationError::apiError("Failed to start authentication session"),
       "API error: Failed to start authentication session"},
      {IntegrationError::unsupportedType(OutputType::meetingMinutes),
       "Meeting Minutes is not supported by this integration."},
      {IntegrationError::unsupportedType(OutputType::propertyFollowUp),
       "Follow-up Email is not supported by this integration."},
      {IntegrationError::insufficientScope("Please reconnect Gmail to allow drafts."),
       "Please reconnect Gmail to allow drafts."},
      {IntegrationError::insufficientScope(""), ""},
      {IntegrationError::notConnected(), "Integration is not connected. Please connect first."},
      {IntegrationError::accessDenied(),
       "Access was denied. Please check permissions in Settings."},
      {IntegrationError::invalidCredentials(), "Invalid credentials. Please reconnect."},
      {IntegrationError::cancelled(), "Operation was cancelled."},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.error.errorDescription(), row.text);
    EXPECT_EQ(std::string(row.error.what()), row.text);
  }
}

TEST(IntegrationModel, CredentialAccountsArePrefixed) {
  // The expected names are literals, so a changed prefix fails here instead of quietly leading to
  // a different account.
  EXPECT_EQ(IntegrationCredentials::account(IntegrationCredentials::gmailAccessToken),
            "integration_gmail_access_token");
  EXPECT_EQ(IntegrationCredentials::account(IntegrationCredentials::outlookEmailRefreshToken),
            "integration_outlook_email_refresh_token");
}
