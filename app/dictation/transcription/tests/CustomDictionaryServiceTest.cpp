/*
 * Checks how custom words become recogniser hints, first from a given list and then from the
 * settings. "Orvindle" leads each result, and the words after it are trimmed, freed of blanks and
 * of repeats that differ only in case, and cut to 50 characters.
 */
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "app/dictation/testing/DictationTestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(CustomDictionaryServiceTest, ContextualStrings) {
  using List = std::vector<std::string>;
  struct Row {
    List words;
    List expected;
  };
  std::string long60(60, 'y');
  for (const Row& row : {
           Row{{}, {"Orvindle"}},
           Row{{"  Kubernetes \n", "", " \t", "kubernetes", "orvindle"},
               {"Orvindle", "Kubernetes"}},
           Row{{long60}, {"Orvindle", std::string(50, 'y')}},
           // Canonically equivalent forms compare equal: "é" composed and decomposed.
           Row{{"Caf\xC3\xA9", "Cafe\xCC\x81", "CAF\xC3\x89"}, {"Orvindle", "Caf\xC3\xA9"}},
       }) {
    EXPECT_EQ(CustomDictionaryService::contextualStrings(row.words), row.expected);
  }
  List many;
  for (int i = 0; i < 150; ++i)
    many.push_back("w" + std::to_string(i));
  auto hints = CustomDictionaryService::contextualStrings(many);
  ASSERT_EQ(hints.size(), 100u);
  // "Orvindle" takes one of the 100 places, so w0 to w98 fill the other 99 and w99 to w149 are
  // dropped.
  EXPECT_EQ(hints.back(), "w98");
}

TEST(CustomDictionaryServiceTest, StoredContextualStrings) {
  auto settings = test::freshSettings();
  EXPECT_EQ(CustomDictionaryService::storedContextualStrings(*settings),
            std::vector<std::string>{"Orvindle"});
  // A value of the wrong type reads as no custom words, so the result is the same as for empty
  // settings.
  settings->set("customDictionary", std::string("not a list"));
  EXPECT_EQ(CustomDictionaryService::storedContextualStrings(*settings),
            std::vector<std::string>{"Orvindle"});
  settings->set("customDictionary", std::vector<std::string>{"Zed"});
  EXPECT_EQ(CustomDictionaryService::storedContextualStrings(*settings),
            (std::vector<std::string>{"Orvindle", "Zed"}));
}

} // namespace
} // namespace orv
