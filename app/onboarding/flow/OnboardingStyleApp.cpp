/*
 * Answers every question about the style step's example applications from one constant table. The
 * accessors look up a row by the application's enum value, and styledText() then picks a column by
 * the preset's value. The order of rows and columns is therefore part of the contract: moving an
 * enumerator without moving its row or column shows the wrong text and raises no error.
 */
#include "app/onboarding/flow/OnboardingStyleApp.h"

#include "app/dictation/destination/WebHosts.h"
#include "app/styles/OnboardingStylePreset.h"

#include <array>

namespace orv::OnboardingStyleApps {
namespace {

// One application's row. The pointers refer to constants that live as long as the program, and the
// public functions copy them into std::string on return.
struct StyleAppRow {
  const char* raw;
  const char* title;
  const char* destinationKey;
  const char* transcript;
  // briefMate, friendly, professional, asSaid
  std::array<const char*, 4> results;
};

// Rows stand in the order of OnboardingStyleApp: `gmail` has value 1 and must stay the second row.
// The first three Gmail results end in a line break because styledText() puts the name after them.
const std::array<StyleAppRow, 4>& styleAppRows() {
  static const std::array<StyleAppRow, 4> rows{{
      {"whatsApp",
       "WhatsApp",
       "net.whatsapp.WhatsApp",
       "tell verin running 10 late, site call moved to 3, can he grab the keys",
       {"Running about 10 late sorry mate. Site call's moved to 3. Can you grab the keys on your "
        "way?",
        "Hey Verin, just a heads up I'm running about 10 minutes late. The site call has moved "
        "to 3pm too. Any chance you could grab the keys on your way? Cheers!",
        "Hi Verin, I'm running about 10 minutes behind. The site call has been moved to 3pm. "
        "Would you be able to collect the keys on your way? Thanks.",
        "Tell Verin running 10 late, site call moved to 3, can he grab the keys."}},
      {"gmail",
       "Gmail",
       WebHosts::gmail,
       "email sam site call moved to 3, need the revised quote by friday",
       {"Hi Sam,\n\nSite call's now at 3. Can you get the revised quote to me by "
        "Friday?\n\nCheers,\n",
        "Hi Sam,\n\nHope your week's going well! Quick heads up that the site call has moved to "
        "3pm. Would you be able to send the revised quote through by Friday?\n\nCheers,\n",
        "Hi Sam,\n\nThe site call has been moved to 3pm today. Could you please send through the "
        "revised quote by Friday?\n\nKind regards,\n",
        "Email Sam site call moved to 3, need the revised quote by Friday."}},
      {"slack",
       "Slack",
       "com.tinyspeck.slackmacgap",
       "tell the team slab pour is thursday now and the plumber's sorted",
       {"Slab pour's Thursday now. Plumber's sorted.",
        "Hey team, the slab pour has moved to Thursday and the plumber's all sorted. Nice one!",
        "Update: the slab pour is now booked for Thursday, and the plumber has been confirmed.",
        "Tell the team slab pour is Thursday now and the plumber's sorted."}},
      {"notes",
       "Notes",
       "com.apple.Notes",
       "ideas for the deck, add photos from the tauranga job and a price list",
       {"Deck: photos from the Tauranga job, price list.",
        "Ideas for the deck: add some photos from the Tauranga job, and pop a price list in too.",
        "Deck ideas\n\u2022 Photos from the Tauranga job\n\u2022 Price list",
        "Ideas for the deck, add photos from the Tauranga job and a price list."}},
  }};
  return rows;
}

// The index is not range-checked, so `app` has to be one of the four enumerators.
const StyleAppRow& styleAppRow(OnboardingStyleApp app) {
  return styleAppRows()[static_cast<size_t>(app)];
}

} // namespace

const std::vector<OnboardingStyleApp>& all() {
  static const std::vector<OnboardingStyleApp> cases{
      OnboardingStyleApp::whatsApp, OnboardingStyleApp::gmail, OnboardingStyleApp::slack,
      OnboardingStyleApp::notes};
  return cases;
}

std::string rawValue(OnboardingStyleApp app) {
  return styleAppRow(app).raw;
}

// Matches the exact case name, capitals included: "whatsApp" is found, while "WhatsApp", which is
// the title, gives nullopt.
std::optional<OnboardingStyleApp> fromRaw(const std::string& raw) {
  for (OnboardingStyleApp app : all())
    if (raw == styleAppRow(app).raw)
      return app;
  // An unknown or empty name is an ordinary outcome, left to the caller to handle.
  return std::nullopt;
}

std::string title(OnboardingStyleApp app) {
  return styleAppRow(app).title;
}

std::string destinationKey(OnboardingStyleApp app) {
  return styleAppRow(app).destinationKey;
}

std::string transcript(OnboardingStyleApp app) {
  return styleAppRow(app).transcript;
}

std::string styledText(OnboardingStyleApp app, OnboardingStylePreset preset,
                       const std::string& firstName) {
  // A copy, so adding the name leaves the table untouched. For `gmail` with `professional` and
  // "Alex" the text ends in "Kind regards," with "Alex" on the next line; an empty name leaves the
  // closing line break. The `asSaid` version has no sign-off and gets no name.
  std::string text = styleAppRow(app).results[static_cast<size_t>(preset)];
  // The three Gmail letters are signed with the user's name.
  if (app == OnboardingStyleApp::gmail && preset != OnboardingStylePreset::asSaid)
    text += firstName;
  return text;
}

} // namespace orv::OnboardingStyleApps
