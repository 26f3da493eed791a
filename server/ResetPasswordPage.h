#pragma once

#include "server/ApiReply.h"

#include <map>
#include <string>

namespace orv {

// The small page a mailed reset link opens: a form for the new password, posted back with the
// link's token in its body. Everything shown is escaped; the page is never cached, framed or
// passed on as a referrer.
class ResetPasswordPage {
public:
  static ApiReply form(int status, const std::string& token, const std::string& problem = {});
  static ApiReply changed();
  static ApiReply linkInvalid(const std::string& why);
  static ApiReply notice(int status, const std::string& title, const std::string& text);

  static std::string escaped(const std::string& text);
  // The fields of an "application/x-www-form-urlencoded" body (first value of each name).
  static std::map<std::string, std::string> formFields(const std::string& body);
};

} // namespace orv
