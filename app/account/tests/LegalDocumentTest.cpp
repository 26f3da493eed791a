/*
 * Compares the two built-in legal documents with a table written out by hand: titles, versions,
 * dates, footers, and the order and make-up of the sections. Each section's items are reduced to a
 * string of kind letters, so a moved, added or dropped item shows up as a short text difference.
 * The wording of the items is not compared, only that it isn't empty. An edit to the structure,
 * version or date of a document therefore needs the matching edit in the table here.
 */
#include "app/account/LegalDocument.h"

#include <gtest/gtest.h>

using namespace orv;
using Kind = LegalItem::Kind;

namespace {

// The item kinds of a section, one letter each: t text, s strong, n note, a accent, b bullet.
std::string kinds(const LegalContentSection& section) {
  std::string out;
  // The enum's numeric value is the index into the letters, so reordering LegalItem::Kind breaks
  // the expected strings even when the documents are unchanged.
  for (const auto& item : section.items)
    out += "tsnab"[static_cast<int>(item.kind)];
  return out;
}

struct Expected {
  // A reference, not a copy: the table relies on terms() and privacy() handing out objects that
  // outlive it.
  const LegalDocument& document;
  std::string title, version, footer;
  std::vector<std::pair<std::string, std::string>> sections; // name, kinds
};

} // namespace

TEST(LegalDocumentTest, BothDocumentsHaveTheirSectionsInOrderWithTheirItemKinds) {
  const std::string date = "9 September 2026";
  Expected documents[] = {
      {LegalDocument::terms(),
       "Terms of Use",
       "1.2",
       "These Terms of Use are effective as of 9 September 2026.",
       {{"What Orvindle Provides", "ts"},
        {"Accounts", "tt"},
        {"Recording Consent", "tt"},
        {"AI Outputs", "tt"},
        {"Automations And Integrations", "tt"},
        {"Acceptable Use", "tbbbbbbbt"},
        {"Your Content", "tt"},
        {"Privacy And Data", "t"},
        {"Service Availability", "tt"},
        {"Disclaimers", "tn"},
        {"Liability", "tt"},
        {"Termination", "tt"},
        {"Changes", "t"},
        {"Governing Law", "t"},
        {"Contact", "tstt"}}},
      {LegalDocument::privacy(),
       "Privacy Policy",
       "1.3",
       "This Privacy Policy is effective as of 9 September 2026.",
       {{"Information We Collect", "tbbbbba"},
        {"Audio Handling", "stttt"},
        {"How We Use Information", "tbbbbb"},
        {"Automations And Provider Permissions", "tttt"},
        {"Sharing And Service Providers", "tbbbbbnb"},
        {"Overseas Processing", "tt"},
        {"Security", "ttt"},
        {"Retention", "bbbbb"},
        {"Your Rights And Choices", "ttt"},
        {"Children", "t"},
        {"Cookies And Local Storage", "t"},
        {"Changes", "t"},
        {"Contact", "tstt"}}},
  };
  for (const auto& e : documents) {
    const LegalDocument& d = e.document;
    EXPECT_EQ(d.title, e.title);
    EXPECT_EQ(d.version, e.version);
    EXPECT_EQ(d.effectiveDate, date);
    EXPECT_EQ(d.lastUpdated, date);
    EXPECT_EQ(d.intro.size(), 2u) << d.title;
    EXPECT_EQ(d.footer, e.footer);
    // Fatal on purpose, since the loop below indexes both lists with the same i.
    ASSERT_EQ(d.sections.size(), e.sections.size()) << d.title;
    for (size_t i = 0; i < d.sections.size(); ++i) {
      // Numbers are part of the stored title and start at one: index 0 expects "1. What Orvindle
      // Provides".
      EXPECT_EQ(d.sections[i].title, std::to_string(i + 1) + ". " + e.sections[i].first);
      EXPECT_EQ(kinds(d.sections[i]), e.sections[i].second) << d.sections[i].title;
      for (const auto& item : d.sections[i].items)
        EXPECT_FALSE(item.text.empty()) << d.sections[i].title;
    }
  }
  // The operator's name, registration and location lines are the same in both documents.
  const auto& a = LegalDocument::terms().sections.back().items;
  const auto& b = LegalDocument::privacy().sections.back().items;
  // Both lists are "tstt"; the first item may differ between the documents, so the comparison
  // covers the last three.
  EXPECT_EQ(std::vector<LegalItem>(a.begin() + 1, a.end()),
            std::vector<LegalItem>(b.begin() + 1, b.end()));
  EXPECT_EQ(&LegalDocument::terms(), &LegalDocument::terms()); // built once
}
