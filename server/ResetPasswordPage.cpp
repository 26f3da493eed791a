/*
 * Builds the HTML pages of a password reset and reads the form they post. The form, the success
 * notice and the invalid-link notice all pass through page, which adds the shared layout and
 * headers. Text from outside goes through escaped before it enters the markup, and formFields
 * turns the posted body back into named values.
 */
#include "server/ResetPasswordPage.h"

#include "base/URLComponents.h"

namespace orv {
namespace {

// The title is escaped here but the content is inserted as markup, so callers must escape any text
// they put into it.
ApiReply page(int status, const std::string& title, const std::string& content) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta name=\"referrer\" content=\"no-referrer\"><title>" +
      ResetPasswordPage::escaped(title) +
      " - Orvindle</title><style>"
      "body{font-family:sans-serif;background:#111214;color:#eee;display:flex;"
      "justify-content:center;padding:48px 16px}main{max-width:380px;width:100%}"
      "h1{font-size:22px}p{color:#bbb;line-height:1.4}label{display:block;margin:14px 0 4px}"
      "input[type=password]{width:100%;box-sizing:border-box;padding:9px;border-radius:8px;"
      "border:1px solid #444;background:#1c1d20;color:#eee}"
      "button{margin-top:18px;padding:9px 18px;border-radius:18px;border:0;background:#7dd3a8;"
      "color:#111;font-weight:600}.problem{color:#ff6b6b}</style></head><body><main><h1>" +
      ResetPasswordPage::escaped(title) + "</h1>" + content + "</main></body></html>\n";
  ApiReply reply{status, std::move(html), "text/html; charset=utf-8"};
  // The form page holds the reset token in its markup and its address, hence no caching and no
  // referrer. The content policy blocks scripts and permits inline styles, which the style block
  // above needs.
  reply.headers = {{"Cache-Control", "no-store"},
                   {"Referrer-Policy", "no-referrer"},
                   {"X-Content-Type-Options", "nosniff"},
                   {"X-Frame-Options", "DENY"},
                   {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; "
                                               "form-action 'self'; frame-ancestors 'none'"}};
  return reply;
}

} // namespace

std::string ResetPasswordPage::escaped(const std::string& text) {
  std::string out;
  // One pass over the input, so the ampersands it adds are not escaped again: "a<b&c" becomes
  // "a&lt;b&amp;c".
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

ApiReply ResetPasswordPage::form(int status, const std::string& token, const std::string& problem) {
  std::string content = "<p>Choose a new password for your Orvindle account: at least 8 "
                        "characters with an uppercase letter, a lowercase letter and a number. "
                        "Every device signed in to the account is signed out.</p>";
  // An empty problem is the first display of the form, which then has no alert paragraph.
  if (!problem.empty())
    content += "<p class=\"problem\" role=\"alert\">" + escaped(problem) + "</p>";
  // The relative action resolves against the page's own address, so
  // "/api/auth/reset-password?token=..." posts to the same path without the query. The hidden
  // field carries the token instead, also after a refused attempt. The minlength attributes are
  // only a hint to the browser; the server judges the password itself.
  content += "<form method=\"post\" action=\"reset-password\">"
             "<input type=\"hidden\" name=\"token\" value=\"" +
             escaped(token) +
             "\">"
             "<label for=\"password\">New password</label>"
             "<input type=\"password\" id=\"password\" name=\"password\" "
             "autocomplete=\"new-password\" required minlength=\"8\">"
             "<label for=\"confirm\">New password again</label>"
             "<input type=\"password\" id=\"confirm\" name=\"confirm\" "
             "autocomplete=\"new-password\" required minlength=\"8\">"
             "<button type=\"submit\">Set new password</button></form>";
  return page(status, "Reset your password", content);
}

ApiReply ResetPasswordPage::changed() {
  return notice(200, "Your password is changed",
                "Sign in to Orvindle with your new password. Every device that was signed in "
                "to your account has been signed out.");
}

ApiReply ResetPasswordPage::linkInvalid(const std::string& why) {
  // Status 410 tells the client that the link is gone, whatever the reason shown.
  return notice(410, "This link no longer works", why);
}

ApiReply ResetPasswordPage::notice(int status, const std::string& title, const std::string& text) {
  return page(status, title, "<p>" + escaped(text) + "</p>");
}

std::map<std::string, std::string> ResetPasswordPage::formFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // The comparison includes the end, so an empty body or a trailing "&" yields one empty pair,
  // which is dropped for its empty name.
  while (start <= body.size()) {
    size_t amp = body.find('&', start);
    std::string pair =
        body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // Plus signs become spaces before percent decoding, so an encoded plus survives: "a%2Bb+c"
    // becomes "a+b c". In the other order both would end up as spaces.
    for (char& c : pair)
      if (c == '+')
        c = ' ';
    size_t eq = pair.find('=');
    // Decoding follows the split, so an encoded "&" or "=" stays part of its value. A pair without
    // "=" is a name with an empty value.
    auto name = URLComponents::percentDecode(pair.substr(0, eq));
    auto value = URLComponents::percentDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
    // Pairs that fail to decode are skipped, and emplace keeps the first value when a name is
    // repeated.
    if (name && value && !name->empty())
      fields.emplace(*name, *value);
    if (amp == std::string::npos)
      break;
    start = amp + 1;
  }
  return fields;
}

} // namespace orv
