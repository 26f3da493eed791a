/*
 * Takes a URL apart through views over the input, copying each part into the result, and joins
 * parts into text again. Parsing checks the characters first, then peels off fragment, query,
 * scheme and authority in that order; what is left is the path. The query is decoded on reading
 * and encoded on writing, so "?q=a/b" comes back as "?q=a%2Fb".
 */
#include "base/URLComponents.h"

#include "base/HexDigit.h"

#include <charconv>
#include <cstring>

namespace orv {
namespace {

bool isAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isUnreserved(char c) {
  return isAlpha(c) || isDigit(c) || std::strchr("-._~", c) != nullptr;
}

// Every character may appear somewhere in a URL, and every "%" starts an escape.
bool onlyURLCharacters(std::string_view url) {
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (c == '%') {
      // Both digits must lie inside the view: in "a%4" the "%" is at 1, and 1 + 2 reaches the size
      // 3, so it fails.
      if (i + 2 >= url.size() || hexDigitValue(url[i + 1]) < 0 || hexDigitValue(url[i + 2]) < 0)
        return false;
      i += 2;
    } else if (!isUnreserved(c) && std::strchr(":/?#[]@!$&'()*+,;=", c) == nullptr) {
      return false;
    }
  }
  return true;
}

bool isScheme(std::string_view s) {
  if (s.empty() || !isAlpha(s.front()))
    return false;
  for (char c : s)
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
      return false;
  return true;
}

// "[userinfo@]host[:port]"; false when the port is not a number up to 65535.
bool splitAuthority(std::string_view authority, URLComponents& out) {
  // Splits at the last "@": "a@b@host" gives user info "a@b" and host "host".
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    out.userInfo = std::string(authority.substr(0, at));
    authority.remove_prefix(at + 1);
  }
  size_t hostEnd = authority.size();
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos)
      return false;
    // A bracketed host has colons of its own, so it runs through the "]": "[::1]:8080" gives host
    // "[::1]" and port 8080.
    hostEnd = close + 1;
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    hostEnd = colon;
  }
  out.host = std::string(authority.substr(0, hostEnd));
  std::string_view rest = authority.substr(hostEnd);
  if (rest.empty())
    return true;
  if (rest.front() != ':')
    return false;
  rest.remove_prefix(1);
  if (rest.empty())
    return true; // "host:" names no port
  int port = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
  // from_chars stops at the first character that is no digit, so the end check refuses "80a"; a
  // number too large for int arrives as an error.
  if (ec != std::errc() || end != rest.data() + rest.size() || port < 0 || port > 65535)
    return false;
  out.port = port;
  return true;
}

std::optional<std::vector<URLComponents::QueryItem>> decodeQuery(std::string_view query) {
  std::vector<URLComponents::QueryItem> items;
  // A bare "?" gives an empty list rather than an item with an empty name, and string() still
  // writes the "?".
  if (query.empty())
    return items;
  size_t start = 0;
  // `start` may equal the size: "a&" leaves an empty last segment, which becomes an item with an
  // empty name.
  while (start <= query.size()) {
    size_t amp = query.find('&', start);
    std::string_view segment =
        query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    URLComponents::QueryItem item;
    size_t eq = segment.find('=');
    // Decoding comes after the splitting, so "%26" or "%3D" in a value does not act as a
    // separator. Without "=", `eq` is npos and the whole segment is the name.
    auto name = URLComponents::percentDecode(segment.substr(0, eq));
    if (!name)
      return std::nullopt;
    item.name = std::move(*name);
    if (eq != std::string_view::npos) {
      auto value = URLComponents::percentDecode(segment.substr(eq + 1));
      if (!value)
        return std::nullopt;
      item.value = std::move(*value);
    }
    items.push_back(std::move(item));
    if (amp == std::string_view::npos)
      break;
    start = amp + 1;
  }
  return items;
}

} // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view url) {
  if (!onlyURLCharacters(url))
    return std::nullopt;
  URLComponents out;
  std::string_view rest = url;
  // The fragment goes first because it may contain "?": "a?b#c?d" gives query "b" and fragment
  // "c?d".
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    out.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  std::optional<std::string_view> query;
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  // A ":" before any "/" ends the scheme.
  auto colon = rest.find(':');
  // Without a "/", find gives npos, which is above any colon position, so "mailto:x" has a scheme.
  // In "a/b:c" the colon belongs to the path.
  if (colon != std::string_view::npos && colon < rest.find('/')) {
    if (!isScheme(rest.substr(0, colon)))
      return std::nullopt;
    out.scheme = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
  }
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    size_t slash = rest.find('/');
    if (!splitAuthority(rest.substr(0, slash), out))
      return std::nullopt;
    // The path keeps its leading slash; "//host" leaves it empty.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  out.path = std::string(rest);
  if (query) {
    out.queryItems = decodeQuery(*query);
    if (!out.queryItems)
      return std::nullopt;
  }
  return out;
}

// User info and port are written only along with a host, so they have no effect while `host` is
// absent.
std::string URLComponents::string() const {
  std::string out;
  if (!scheme.empty())
    out += scheme + ":";
  if (host) {
    out += "//";
    if (userInfo)
      out += *userInfo + "@";
    out += *host;
    if (port)
      out += ":" + std::to_string(*port);
  }
  out += path;
  if (queryItems)
    out += "?" + encodeQuery(*queryItems);
  if (fragment)
    out += "#" + *fragment;
  return out;
}

// The pointer goes into `queryItems` and must not be used after that list changes or is destroyed.
const URLComponents::QueryItem* URLComponents::firstItem(std::string_view name) const {
  if (!queryItems)
    return nullptr;
  for (const auto& item : *queryItems)
    if (item.name == name)
      return &item;
  return nullptr;
}

std::string URLComponents::encodeQuery(const std::vector<QueryItem>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty())
      out += '&';
    out += percentEncode(item.name);
    if (item.value)
      out += "=" + percentEncode(*item.value);
  }
  return out;
}

std::string URLComponents::percentEncode(std::string_view text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isUnreserved(c)) {
      out += c;
    } else {
      // Unsigned, so that the shift cannot give a negative index where char is signed: byte 0xE9
      // gives digits 14 and 9, "%E9".
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 0x0F];
    }
  }
  return out;
}

// The result is raw bytes and need not be valid UTF-8: "%FF" gives the single byte 0xFF.
std::optional<std::string> URLComponents::percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size())
      return std::nullopt;
    int high = hexDigitValue(text[i + 1]), low = hexDigitValue(text[i + 2]);
    if (high < 0 || low < 0)
      return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

} // namespace orv
