/*
 * Gives the meeting tests a way to build UTC times and template checks that decode, refuse or
 * round-trip a value. expectFailures goes through decodeJson, while the other two checks use the
 * shared meeting encoder and decoder. Decode failures are reported together with the JSON text
 * that caused them.
 */
#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingJSONEncoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace orv::test {

inline WallTime utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  namespace chr = std::chrono;
  return WallTime(chr::sys_days(chr::year(y) / chr::month(mo) / chr::day(d)) + chr::hours(h) +
                  chr::minutes(mi) + chr::seconds(s));
}

// A document that must fail, and how.
struct Failure {
  std::string body;
  DecodeError::Kind kind;
  std::string path;
  std::string key; // keyNotFound only
};

template <class T> void expectFailures(const std::vector<Failure>& cases) {
  for (const auto& c : cases) {
    auto r = decodeJson<T>(c.body);
    // ASSERT ends the table at the first document that decodes, since there is then no error to
    // read. The checks after it let later rows run.
    ASSERT_FALSE(r) << c.body;
    EXPECT_EQ(r.error->kind, c.kind) << c.body << "\n" << r.error->description();
    EXPECT_EQ(r.error->path, c.path) << c.body;
    EXPECT_EQ(r.error->missingKey, c.key) << c.body;
  }
}

template <class T> T decodes(const std::string& body) {
  auto r = meetingJSONDecoder().decode<T>(body);
  EXPECT_TRUE(r) << body << "\n" << (r ? "" : r.error->description());
  // Falls back to a default value so the caller can go on after the recorded failure; T must
  // therefore be default constructible.
  return r ? *r : T{};
}

// Writes the value with the meeting encoder and reads it back: the result must equal it.
template <class T> void expectMeetingRoundTrip(const T& value) {
  auto encoded = meetingJSONEncoder().encode(value);
  ASSERT_TRUE(encoded) << encoded.error->description();
  auto decoded = meetingJSONDecoder().decode<T>(*encoded.text);
  ASSERT_TRUE(decoded) << *encoded.text << "\n" << decoded.error->description();
  EXPECT_EQ(*decoded, value) << *encoded.text;
}

} // namespace orv::test
