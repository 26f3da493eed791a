/*
 * Registers the two open routes of a password reset, which turn the account service's answers into
 * pages. The handlers keep a reference to the account service, so it must outlive the router.
 */
#include "server/PasswordResetEndpoints.h"

#include "server/ResetPasswordPage.h"

namespace orv {

void PasswordResetEndpoints::install(BackendApi& api, AccountService& accounts) {
  auto& r = api.router();
  r.add("GET", "/api/auth/reset-password", RouteAccess::open, [&accounts](const RouteCall& call) {
    const std::string* token = call.request.queryValue("token");
    if (!token || !accounts.resetLinkPending(*token))
      return ResetPasswordPage::linkInvalid(accountErrorText(AccountError::resetLinkInvalid));
    return ResetPasswordPage::form(200, *token);
  });

  r.add("POST", "/api/auth/reset-password", RouteAccess::open, [&accounts](const RouteCall& call) {
    auto fields = ResetPasswordPage::formFields(call.request.body);
    // References into a std::map survive the insertions that the later lookups may make. An absent
    // field reads as an empty string.
    const std::string& token = fields["token"];
    if (!accounts.resetLinkPending(token))
      return ResetPasswordPage::linkInvalid(accountErrorText(AccountError::resetLinkInvalid));
    if (fields["password"] != fields["confirm"])
      return ResetPasswordPage::form(400, token, "The two passwords are not the same.");
    auto error = accounts.resetPassword(token, fields["password"]);
    if (!error)
      return ResetPasswordPage::changed();
    // A weak password shows the form again with the same token; any other error ends on the
    // invalid-link page.
    if (*error == AccountError::weakPassword)
      return ResetPasswordPage::form(400, token, accountErrorText(*error));
    return ResetPasswordPage::linkInvalid(accountErrorText(*error));
  });
}

} // namespace orv
