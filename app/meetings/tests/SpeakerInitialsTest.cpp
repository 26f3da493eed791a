/*
 * Checks that initials come from the first and last words, in capitals; "ß x" gives "SSX" because
 * the capital of ß is two letters.
 */
#include "app/meetings/SpeakerInitials.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(SpeakerInitialsTest, firstAndLastWords) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Sam", "S"}, {"sam lee", "SL"},  {"Mary Ann Lee", "ML"},  {"   ", ""},
      {"", ""},     {"  kelly  ", "K"}, {"élodie durand", "ÉD"}, {"ß x", "SSX"}};
  for (const auto& [name, initials] : cases)
    EXPECT_EQ(speakerInitials(name), initials) << name;
}
