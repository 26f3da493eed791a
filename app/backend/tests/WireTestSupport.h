/*
 * Shared checks for types that travel as JSON: one takes a good body through decoding and encoding
 * and back, the other runs a table of bad bodies and compares the error details.
 */
#pragma once

#include "base/StrictJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {

// Decodes, encodes and decodes again; both values must be equal. Returns the first value.
template <class T> T roundTrip(const std::string& body) {
  auto first = decodeJson<T>(body);
  EXPECT_TRUE(first) << body << "\n" << (first.error ? first.error->diagnosticLines()[0] : "");
  // The failure is already recorded, so the caller gets a default value to go on with; T must
  // therefore be default constructible and comparable with ==.
  if (!first)
    return T{};
  auto text = encodeJson(*first);
  EXPECT_TRUE(text);
  auto second = decodeJson<T>(*text.text);
  EXPECT_TRUE(second) << *text.text;
  if (second)
    EXPECT_EQ(*first, *second) << *text.text;
  return *first;
}

struct Failure {
  std::string body;
  DecodeError::Kind kind;
  std::string path;
  std::string typeOrKey; // expected type, or the missing key for keyNotFound
};

template <class T> void expectFailures(const std::vector<Failure>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = decodeJson<T>(c.body);
    // ASSERT returns from this function, so a body that decodes by mistake also skips the rows
    // after it.
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error->kind, c.kind);
    EXPECT_EQ(r.error->path, c.path);
    // Outside keyNotFound, an empty typeOrKey leaves the expected type unchecked.
    if (c.kind == DecodeError::Kind::keyNotFound)
      EXPECT_EQ(r.error->missingKey, c.typeOrKey);
    else if (!c.typeOrKey.empty())
      EXPECT_EQ(r.error->expectedType, c.typeOrKey);
  }
}

template <class T> nlohmann::json encoded(const T& value) {
  return toJson(value);
}

} // namespace orv::test
