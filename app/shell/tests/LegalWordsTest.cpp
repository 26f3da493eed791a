// The legal texts a user can open, read as one set: the account step's terms and privacy sheets
// and the settings' Terms of Service and Privacy Policy pages must name one minimum age, write
// their dates one way within each set, and name a contact address only where the build has one.
#include "app/account/LegalDocument.h"
#include "app/account/OnboardingAccountModel.h"
#include "app/settings/LegalOperator.h"
#include "app/settings/SettingsCategory.h"
#include "app/settings/SettingsLegalContent.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace orv;

namespace {

struct Text {
  std::string where;
  std::string text;
};

std::vector<Text> everyLegalText() {
  std::vector<Text> out;
  for (const LegalDocument* d : {&LegalDocument::terms(), &LegalDocument::privacy()}) {
    out.push_back({d->title + " date", d->effectiveDate});
    out.push_back({d->title + " updated", d->lastUpdated});
    for (const auto& p : d->intro)
      out.push_back({d->title, p});
    for (const auto& section : d->sections)
      for (const auto& item : section.items)
        out.push_back({d->title + " / " + section.title, item.text});
    if (d->footer)
      out.push_back({d->title + " footer", *d->footer});
  }
  for (const auto* d :
       {&SettingsLegalContent::termsOfService(), &SettingsLegalContent::privacyPolicy()}) {
    out.push_back({"settings " + d->title + " date", d->dateLine});
    out.push_back({"settings " + d->title, d->intro});
    out.push_back({"settings " + d->title, d->closing});
    for (const auto& section : d->sections)
      for (const auto& element : section.elements)
        out.push_back({"settings " + d->title + " / " + section.title, element.text});
  }
  return out;
}

} // namespace

TEST(LegalWordsTest, EveryLegalTextNamesTheSameMinimumAge) {
  const std::regex age(R"((?:at least|under|over) (\d+)|(\d+) (?:or older|years old|and over))");
  std::set<std::string> ages;
  for (const auto& [where, text] : everyLegalText())
    for (std::sregex_iterator it(text.begin(), text.end(), age), end; it != end; ++it) {
      const std::string found = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      EXPECT_EQ(found, "18") << where << ": " << text;
      ages.insert(found);
    }
  EXPECT_EQ(ages, std::set<std::string>{"18"}) << "the terms state the age";
}

// Each set of documents writes its dates one way: the account step's sheets day first ("9
// September 2026"), the settings' pages month first ("March 3, 2026"), as each was published.
TEST(LegalWordsTest, EachSetOfDocumentsWritesItsDatesOneWay) {
  const std::string months =
      "January|February|March|April|May|June|July|August|September|October|November|December";
  const std::regex monthFirst("(?:" + months + R"() \d{1,2},? \d{4})");
  const std::regex dayFirst(R"(\d{1,2} (?:)" + months + R"() \d{4})");
  int accountDates = 0;
  int settingsDates = 0;
  for (const auto& [where, text] : everyLegalText()) {
    const bool settings = where.starts_with("settings ");
    const std::regex& other = settings ? dayFirst : monthFirst;
    EXPECT_FALSE(std::regex_search(text, other)) << where << ": " << text;
    (settings ? settingsDates : accountDates) +=
        std::regex_search(text, settings ? monthFirst : dayFirst);
  }
  EXPECT_GE(accountDates, 4) << "the account sheets' date lines";
  EXPECT_GE(settingsDates, 2) << "the settings pages' date lines";
}

TEST(LegalWordsTest, AContactAddressIsNamedOnlyWhereTheBuildHasOne) {
  const std::string contact = ORV_OPERATOR_CONTACT;
  bool named = false;
  for (const auto& [where, text] : everyLegalText()) {
    EXPECT_EQ(text.find("for this build"), std::string::npos) << where << ": " << text;
    if (contact.empty()) {
      EXPECT_FALSE(text.starts_with("Email:")) << where << ": " << text;
      EXPECT_EQ(text.find("Contact:"), std::string::npos) << where << ": " << text;
      EXPECT_EQ(text.find("writing to"), std::string::npos) << where << ": " << text;
      EXPECT_FALSE(text.ends_with(" to .") || text.ends_with("to ;")) << where << ": " << text;
    } else {
      named = named || text.find(contact) != std::string::npos;
    }
  }
  if (!contact.empty())
    EXPECT_TRUE(named);
}

// The settings' page and the main window name the terms "Terms of Service"; the settings' list
// of pages, the sign-up sheet and its messages name them "Terms of Use".
TEST(LegalWordsTest, TheTermsAreNamedByWhereTheyAreOffered) {
  EXPECT_EQ(SettingsLegalContent::termsOfService().title, "Terms of Service");
  EXPECT_EQ(LegalDocument::terms().title, "Terms of Use");
  EXPECT_EQ(std::string(title(SettingsCategory::termsOfUse)), "Terms of Use");
  for (const std::string& text : std::vector<std::string>{
           OnboardingAccountModel::legalRequiredText, OnboardingAccountModel::googleLegalText,
           LegalDocument::terms().footer.value_or("")}) {
    EXPECT_NE(text.find("Terms of Use"), std::string::npos) << text;
    EXPECT_EQ(text.find("Terms of Service"), std::string::npos) << text;
  }
}
