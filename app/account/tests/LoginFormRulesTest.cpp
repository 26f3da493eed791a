/*
 * Checks the two pure rules behind the login form: why the sign-in button is disabled, and which
 * text a failed request shows. Both run without a form, a server or a clock, as tables of inputs
 * and expected texts. Failures travel as exception_ptr, in the same shape whether they come from
 * the transport or from the backend's reply.
 */
#include "app/account/LoginFormRules.h"

#include "app/backend/NetworkError.h"
#include "platform/http/TransportError.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(LoginFormRules, DisabledReasonTrimsBlanksAndTabsOnly) {
  // An empty reason means that sign-in is allowed. The email is trimmed before the test for
  // emptiness, so " \t " counts as missing, while a password of one blank counts as present.
  struct Row {
    std::string email, password;
    std::optional<std::string> reason;
  } rows[] = {
      {"ann@example.com", "pw", std::nullopt},
      {"ann@example.com ", "pw", std::nullopt}, // sent with the blank; the service trims it
      {"ann@example.com", "", "Enter your password to continue"},
      {"", "", "Enter your email and password to continue"},
      {" \t ", "", "Enter your email and password to continue"},
      {" \t ", "pw", "Enter your email to continue"},
      {"", " ", "Enter your email to continue"}, // the password is tested as typed
      {"\n", "pw", std::nullopt},                // line breaks are not trimmed
  };
  for (const auto& r : rows)
    EXPECT_EQ(LoginFormRules::signInDisabledReason(r.email, r.password), r.reason)
        << "[" << r.email << "] [" << r.password << "]";
}

TEST(LoginFormRules, FailuresMapToTheFixedTextsOrTheirOwn) {
  auto transport = [](TransportError::Code code) {
    return std::make_exception_ptr(TransportError{code, "detail"});
  };
  // An error carrying the backend's own text, which passes through unless one of the patterns in
  // it matches.
  auto api = [](std::string text) {
    return std::make_exception_ptr(NetworkError::apiError(std::move(text)));
  };
  // networkUp matters for transport errors only: a backend text is shown unchanged even when the
  // network is down, because a reply did arrive. Matching on "network" is case-sensitive, so
  // "network unreachable" is replaced and "Network unreachable" is kept.
  struct Row {
    const char* name;
    std::exception_ptr error;
    bool networkUp;
    std::string shown;
  } rows[] = {
      {"time-out", transport(TransportError::Code::timedOut), true, LoginFormRules::timedOutText},
      {"connection lost", transport(TransportError::Code::networkConnectionLost), true,
       LoginFormRules::offlineText},
      {"no network", transport(TransportError::Code::cannotConnectToHost), false,
       LoginFormRules::offlineText},
      {"server text", api("Invalid email or password"), true, "Invalid email or password"},
      {"server text while offline", api("Invalid email or password"), false,
       "Invalid email or password"},
      {"lower-case network", api("network unreachable"), true, LoginFormRules::cannotConnectText},
      {"capital Network", api("Network unreachable"), true, "Network unreachable"},
      {"timed out in text", api("the gateway timed out"), true, LoginFormRules::timedOutText},
      {"timeout in text", api("upstream timeout"), true, LoginFormRules::timedOutText},
      {"could not connect", api("Could not connect to db"), true,
       LoginFormRules::cannotConnectText},
  };
  for (const auto& r : rows)
    EXPECT_EQ(LoginFormRules::errorMessage(r.error, r.networkUp), r.shown) << r.name;
}
