#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A URL split into its parts (RFC 3986), and put back together. Only the query is decoded:
// the other parts keep their text as written.
struct URLComponents {
  struct QueryItem {
    std::string name;                 // percent-decoded
    std::optional<std::string> value; // percent-decoded; absent when the item has no "="
    bool operator==(const QueryItem&) const = default;
  };

  std::string scheme;                  // as written; empty for a relative reference
  std::optional<std::string> userInfo; // before "@" in the authority
  std::optional<std::string> host;     // absent when there is no "//" authority
  std::optional<int> port;
  std::string path;
  std::optional<std::vector<QueryItem>> queryItems; // absent when there is no "?"
  std::optional<std::string> fragment;

  // Nothing when a character is not allowed in a URL (spaces, non-ASCII, a "%" not followed by
  // two hexadecimal digits), the scheme or the port is malformed, or the query does not decode.
  static std::optional<URLComponents> parse(std::string_view url);

  // The URL text; query names and values are percent-encoded (all but unreserved characters).
  std::string string() const;

  // The first item named `name` (exact comparison); nothing when there is none.
  const QueryItem* firstItem(std::string_view name) const;

  // "name=value&..." with every character but A-Z, a-z, 0-9, "-", ".", "_" and "~" encoded;
  // also the body of an "application/x-www-form-urlencoded" request.
  static std::string encodeQuery(const std::vector<QueryItem>& items);
  static std::string percentEncode(std::string_view text);
  // Nothing when a "%" is not followed by two hexadecimal digits. "+" stays "+".
  static std::optional<std::string> percentDecode(std::string_view text);
};

} // namespace orv
