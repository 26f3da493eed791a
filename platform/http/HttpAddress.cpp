/*
 * Judges addresses as text alone, with no name lookup. Each URL passes a character check and then
 * libcurl's own parser, which yields the scheme and host that the rules are applied to. Plain http
 * is further held to loopback hosts.
 */
#include "platform/http/HttpAddress.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <memory>

namespace orv {

namespace {
bool allowedCharacter(unsigned char c) {
  if (std::isalnum(c))
    return true;
  // strchr also finds the string's closing zero, so a zero byte needs a test of its own.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != 0;
}

struct Parts {
  std::string scheme, host;
};

bool split(const std::string& url, Parts& out) {
  for (size_t i = 0; i < url.size(); ++i) {
    unsigned char c = url[i];
    if (c == '%') {
      // "%41" passes and is skipped whole; "%4" at the end fails because i + 2 reaches the size.
      if (i + 2 >= url.size() || !std::isxdigit((unsigned char)url[i + 1]) ||
          !std::isxdigit((unsigned char)url[i + 2]))
        return false;
      i += 2;
    } else if (!allowedCharacter(c)) {
      return false;
    }
  }
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  // With no flags set, curl refuses a URL without a scheme instead of guessing one.
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return false;
  char* scheme = nullptr;
  char* host = nullptr;
  bool ok = curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (ok) {
    out.scheme = scheme;
    out.host = host;
  }
  curl_free(scheme);
  curl_free(host);
  return ok && (out.scheme == "http" || out.scheme == "https") && !out.host.empty();
}
} // namespace

bool HttpAddress::isWellFormed(const std::string& url) {
  Parts parts;
  return split(url, parts);
}

bool HttpAddress::isPermitted(const std::string& url) {
  Parts parts;
  if (!split(url, parts))
    return false;
  return parts.scheme == "https" || isLoopbackHost(parts.host);
}

bool HttpAddress::isLoopbackHost(const std::string& host) {
  std::string h = host;
  // inet_pton takes no brackets, so "[::1]" becomes "::1".
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']')
    h = h.substr(1, h.size() - 2);
  for (auto& c : h)
    c = char(std::tolower((unsigned char)c));
  if (h == "localhost")
    return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1)
    return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1)
    return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

} // namespace orv
