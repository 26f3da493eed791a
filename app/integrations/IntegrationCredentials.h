#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orv {

// Where plugins keep OAuth tokens: secret-store items of the application's service whose
// account is "integration_" followed by the plugin's key.
class IntegrationCredentials {
public:
  static constexpr std::string_view accountPrefix = "integration_";

  static constexpr const char* gmailAccessToken = "gmail_access_token";
  static constexpr const char* gmailRefreshToken = "gmail_refresh_token";
  static constexpr const char* googleCalendarAccessToken = "google_calendar_access_token";
  static constexpr const char* googleCalendarRefreshToken = "google_calendar_refresh_token";
  static constexpr const char* microsoftCalendarAccessToken = "microsoft_calendar_access_token";
  static constexpr const char* microsoftCalendarRefreshToken = "microsoft_calendar_refresh_token";
  static constexpr const char* outlookEmailAccessToken = "outlook_email_access_token";
  static constexpr const char* outlookEmailRefreshToken = "outlook_email_refresh_token";

  // Keys of integrations that no longer exist; only the one-time clean-up touches them.
  static constexpr std::array<std::string_view, 6> retiredKeys{
      "google_docs_access_token",  "google_docs_refresh_token",  "google_docs_folder_id",
      "google_drive_access_token", "google_drive_refresh_token", "google_drive_folder_id",
  };

  // The secret-store account of a plugin's key.
  static std::string account(std::string_view key) {
    return std::string(accountPrefix) + std::string(key);
  }
};

} // namespace orv
