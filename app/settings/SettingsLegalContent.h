#pragma once

#include <string>
#include <vector>

namespace orv {

// The reading pages of the settings pane, held as data and drawn by one routine: the help
// questions and the built-in terms and privacy documents. The wording of paragraphs is the
// operator's text; the operator's name, contact, registration and location lines are settings
// of the build (ORV_OPERATOR_*), shared with the account step's legal sheets.
struct SettingsLegalContent {
  enum class Kind { paragraph, bullet, subheading, leadIn, emphasis, accentNote, nameLine };
  struct Element {
    Kind kind = Kind::paragraph;
    std::string text;
    int extraSpaceAbove = 0; // points added to the card's 8 between items
    bool operator==(const Element&) const = default;
  };
  struct Section {
    std::string title;
    std::vector<Element> elements;
  };
  struct Document {
    std::string title;
    std::string dateLine;
    std::string intro;
    std::vector<Section> sections;
    std::string closing;
  };
  struct HelpItem {
    std::string question;
    std::string answer;
  };

  static constexpr const char* lastUpdated = "Last updated: March 3, 2026";

  static const Document& termsOfService();
  static const Document& privacyPolicy();
  static const std::vector<HelpItem>& helpItems();
};

} // namespace orv
