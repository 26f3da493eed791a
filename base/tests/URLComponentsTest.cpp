/*
 * Parses addresses into their parts, reads the query items, and builds text back from changed
 * parts. Absent and empty are kept apart throughout by optionals, so a missing host, query or
 * value differs from one that is present but empty. The building test closes the circle: what it
 * writes is parsed again and must give equal items.
 */
#include "base/URLComponents.h"

#include <gtest/gtest.h>

using namespace orv;
using QueryItem = URLComponents::QueryItem;
using QueryItems = std::vector<QueryItem>;

TEST(URLComponents, SplitsTheParts) {
  auto u = URLComponents::parse("https://user@accounts.example.com:8443/o/auth?a=1&b#top");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "https");
  EXPECT_EQ(u->userInfo, "user");
  EXPECT_EQ(u->host, "accounts.example.com");
  EXPECT_EQ(u->port, 8443);
  EXPECT_EQ(u->path, "/o/auth");
  EXPECT_EQ(u->queryItems, (QueryItems{{"a", "1"}, {"b", std::nullopt}}));
  EXPECT_EQ(u->fragment, "top");

  // A single slash after the colon starts a path, not an authority, so there is no host at all.
  auto custom = URLComponents::parse("com.googleusercontent.apps.1-ab:/oauthredirect?code=x");
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->scheme, "com.googleusercontent.apps.1-ab");
  EXPECT_FALSE(custom->host);
  EXPECT_EQ(custom->path, "/oauthredirect");

  // The brackets stay in the host, and the colons between them are not taken for the start of the
  // port.
  auto ipv6 = URLComponents::parse("http://[::1]:80/");
  ASSERT_TRUE(ipv6);
  EXPECT_EQ(ipv6->host, "[::1]");
  EXPECT_EQ(ipv6->port, 80);
}

// Items are split at '&' and at the first '=' before decoding, so "a=x=y" keeps "x=y" as its
// value. Names are decoded as well: "%73tate" becomes "state". A '+' stays a plus and does not
// turn into a space.
TEST(URLComponents, QueryItemsDecodeAndKeepEveryShape) {
  struct Row {
    const char* url;
    std::optional<QueryItems> items;
  } rows[] = {
      {"http://h/p", std::nullopt},
      {"http://h/p?", QueryItems{}},
      {"http://h/p?a=", QueryItems{{"a", ""}}},
      {"http://h/p?a", QueryItems{{"a", std::nullopt}}},
      {"http://h/p?a=1&a=2", QueryItems{{"a", "1"}, {"a", "2"}}},
      {"http://h/p?x=%41%2f+b&%73tate=%C3%A9", QueryItems{{"x", "A/+b"}, {"state", "é"}}},
      {"http://h/p?a=1&&b=2", QueryItems{{"a", "1"}, {"", std::nullopt}, {"b", "2"}}},
      {"http://h/p?a=x=y", QueryItems{{"a", "x=y"}}},
  };
  for (const auto& row : rows) {
    auto u = URLComponents::parse(row.url);
    ASSERT_TRUE(u) << row.url;
    EXPECT_EQ(u->queryItems, row.items) << row.url;
  }
  // Lookup returns the first of several equal names, tells case apart, and gives a null pointer
  // for a name that is absent.
  auto u = URLComponents::parse("http://h/p?a=1&a=2&b");
  EXPECT_EQ(u->firstItem("a")->value, "1");
  EXPECT_EQ(u->firstItem("b")->value, std::nullopt);
  EXPECT_EQ(u->firstItem("A"), nullptr);
}

TEST(URLComponents, RefusesWhatIsNotAURL) {
  for (const char* bad :
       {"http://h/a b", "http://h/?a=%zz", "http://h/?a=%4", "http://h/é", "http://h:99999/",
        "http://h:x/", "1http://h/", "http://[::1/", "http://h/\n"})
    EXPECT_FALSE(URLComponents::parse(bad)) << bad;
}

TEST(URLComponents, BuildsWithEveryValueEncoded) {
  auto u = URLComponents::parse("https://h.example/o/auth?old=1#f");
  ASSERT_TRUE(u);
  // The assignment replaces the parsed "old=1"; values are given plain here and encoded only when
  // the text is built.
  u->queryItems = QueryItems{{"redirect_uri", "http://127.0.0.1:5/cb"},
                             {"scope", "openid email"},
                             {"plus", "a+b&c=d"},
                             {"flag", std::nullopt},
                             {"empty", ""},
                             {"keep", "A-z_0.9~"}};
  EXPECT_EQ(u->string(), "https://h.example/o/auth?redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2Fcb&"
                         "scope=openid%20email&plus=a%2Bb%26c%3Dd&flag&empty=&keep=A-z_0.9~#f");
  // What is built parses back to the same items.
  EXPECT_EQ(URLComponents::parse(u->string())->queryItems, u->queryItems);
  u->port = 8080;
  // Resetting the items and the fragment also removes their '?' and '#'.
  u->queryItems.reset();
  u->fragment.reset();
  EXPECT_EQ(u->string(), "https://h.example:8080/o/auth");
}
