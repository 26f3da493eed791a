/*
 * Fixes the exact text that NetworkError and APIError give from description(), with one table of
 * values for each type. Both tables include empty strings, which are passed through as they are
 * and not replaced by a fallback.
 */
#include "app/backend/NetworkError.h"
#include "app/backend/APIError.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(NetworkError, EveryCaseDescribesItselfWithItsText) {
  struct Row {
    NetworkError error;
    const char* text;
  };
  // The constructor function alone decides the wording; the number is not checked against a range.
  // So clientError(-1) still reads "Request failed (Error -1)".
  const Row rows[] = {
      {NetworkError::decodingError("The data couldn't be read."),
       "Failed to parse response: The data couldn't be read."},
      {NetworkError::decodingError(""), "Failed to parse response: "},
      {NetworkError::apiError("Email already registered"), "Email already registered"},
      {NetworkError::apiError(""), ""},
      {NetworkError::clientError(404), "Request failed (Error 404)"},
      {NetworkError::clientError(-1), "Request failed (Error -1)"},
      {NetworkError::serverError(500), "Server error (Error 500). Please try again later."},
      {NetworkError::serverError(503), "Server error (Error 503). Please try again later."},
      {NetworkError::unknown(302), "Unknown error (Error 302)"},
      {NetworkError::unknown(12345), "Unknown error (Error 12345)"},
      {NetworkError::invalidURL(), "Invalid URL"},
      {NetworkError::invalidResponse(), "Invalid response from server"},
      {NetworkError::unauthorized(), "Please log in to continue"},
      {NetworkError::noInternet(), "No internet connection"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.error.description(), row.text);
}

TEST(APIError, DescriptionPrefersErrorThenMessageThenFallback) {
  struct Row {
    APIError error;
    const char* text;
  };
  // The choice goes by presence, not content: an empty error with the message "ignored" gives "",
  // not "ignored". The third field never reaches the text, so a value there alone still gives the
  // fallback.
  const Row rows[] = {
      {APIError{}, "An unknown error occurred"},
      {APIError{std::nullopt, "Check your inbox", std::nullopt}, "Check your inbox"},
      {APIError{"Invalid password", "ignored", "X"}, "Invalid password"},
      {APIError{"", "ignored", std::nullopt}, ""},
      {APIError{std::nullopt, std::nullopt, "EMAIL_VERIFICATION_REQUIRED"},
       "An unknown error occurred"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.error.description(), row.text);
}
