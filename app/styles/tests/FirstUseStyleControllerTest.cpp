// The first-use style question: which destinations are asked about, what each answer stores,
// the card's keys, and the hand-back of the focus, with scripted screens, workspace, detector
// and panel, real style stores in the test's folder and time driven by hand.
#include "app/styles/FirstUseStyleController.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/WebHosts.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/ScriptedFirstUsePanel.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

namespace orv::first_use_controller_test {
namespace {

using Outcome = FirstUseOutcome;
using Keys = std::vector<std::string>;
using App = Workspace::Application;
// Handed to the controller as its own bundle identifier; the "this application" row of WhoIsAsked
// expects a context with this id to get no question.
constexpr const char* ownID = "org.orvindle.Test";
// Well formed on purpose: a link only keeps the question away when its value reads as an
// identifier, as the "nobody" row of WhoIsAsked shows.
constexpr const char* uuid = "123E4567-E89B-12D3-A456-426614174000";

using ScriptedPanel = ScriptedFirstUsePanel;

// Fixture that builds the controller and both style stores on first use, so a test can change
// settings, flags or screens before they exist. One ManualClock serves as clock and main executor:
// queued work and timers run only when a test advances or drains it. Detector callbacks are parked
// in hostReplies until a test answers them.
class FirstUseStyleControllerTest : public ::testing::Test {
public:
  // The clock must be the main executor before a store or controller is built, as they post their
  // work there.
  void SetUp() override {
    MainExecutor::install(&clock);
    // The 32 is the notch height that the card's size and frame are measured from; a screen made
    // with 0 falls back to 24.
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
    workspace.setFrontmost(mail);
  }
  // Takes things down in reverse order of dependence: the controller was built from the two
  // stores, so it goes first, and the executor is removed last. WhoIsAsked also calls this between
  // rows, always paired with a SetUp.
  void TearDown() override {
    controller_.reset();
    personStyles_.reset();
    personalStyles_.reset();
    MainExecutor::install(nullptr);
  }

  // Created on first call, so links that a test writes straight into settings beforehand are there
  // when the store is built.
  PersonStyleStore& personStyles() {
    if (!personStyles_)
      personStyles_ = std::make_unique<PersonStyleStore>(folder, *settings, naming, clock);
    return *personStyles_;
  }
  PersonalStyleStore& personalStyles() {
    if (!personalStyles_)
      personalStyles_ = std::make_unique<PersonalStyleStore>(folder, *settings, clock);
    return *personalStyles_;
  }
  // Builds the controller once and returns the same one until TearDown, so references to its model
  // stay valid across several presentations in a test.
  FirstUseStyleController& controller() {
    if (!controller_) {
      FirstUseStyleController::Environment env{
          *settings,
          clock,
          clock,
          screens,
          workspace,
          pasteboard,
          personStyles(),
          personalStyles(),
          [this](FirstUseStyleController&) -> std::shared_ptr<FirstUseStyleController::Panel> {
            // Counted before the flag is checked, so a refused panel counts as an attempt as well.
            ++builds;
            return buildsPanel ? panel : nullptr;
          }};
      // Nothing answers here: the callback is kept, and a test either calls it or lets the
      // deadline pass.
      env.browserHost = [this](int pid, std::function<void(std::optional<std::string>)> done) {
        lookups.push_back(pid);
        hostReplies.push_back(std::move(done));
      };
      // These hooks read the fixture's fields at each call, so a test can flip a flag after the
      // controller exists.
      env.isActive = [this] { return active; };
      env.reduceMotion = [this] { return reduceMotion; };
      env.dismissMoments = [this] { ++momentDismissals; };
      // The fallback for the user's name: with no "userName" setting, its first word "Robin" is
      // used.
      env.accountFullName = [] { return std::string("Robin Q Public"); };
      env.ownBundleIdentifier = ownID;
      controller_ = std::make_unique<FirstUseStyleController>(std::move(env));
    }
    return *controller_;
  }

  // askIfNeeded's answer once the main executor has run; `host` answers the detector at once.
  std::optional<FirstUseAsk> ask(const NoteSourceContext& context, std::optional<int> pid = {},
                                 std::optional<std::optional<std::string>> host = {}) {
    // The outer optional tells whether the callback ran, the inner one whether a question is due.
    // A plain optional could not tell "not asked" from "never answered".
    std::optional<std::optional<FirstUseAsk>> answer;
    controller().askIfNeeded(context, pid, [&](std::optional<FirstUseAsk> a) { answer = a; });
    // An unset host leaves the detector silent; a host set to none makes it answer "no host". The
    // list is empty when no lookup was made, as for a context without a process. Exchanging the
    // callback for null uses it up, so it can't be called twice.
    if (host && !hostReplies.empty())
      std::exchange(hostReplies.back(), nullptr)(*host);
    // Long enough to reach the detector's deadline, so a silent detector still leads to an answer
    // before this helper returns and its local goes away.
    clock.advanceSeconds(0.35);
    EXPECT_TRUE(answer) << "no answer by the deadline";
    return answer.value_or(std::nullopt);
  }

  // Presents the question and returns the outcomes delivered so far (shared with the test).
  std::shared_ptr<std::vector<Outcome>> present(const FirstUseAsk& ask,
                                                std::optional<App> returnApp = std::nullopt) {
    // Shared ownership keeps the list alive for a completion that runs, or is released uncalled,
    // long after this helper has returned.
    auto outcomes = std::make_shared<std::vector<Outcome>>();
    controller().present(ask, returnApp,
                         [outcomes](const Outcome& outcome) { outcomes->push_back(outcome); });
    // The card is folded first and opens on the executor's next turn, so that turn has to run
    // before a test looks at the card.
    clock.runPending();
    return outcomes;
  }

  // A key that was never written reads as an empty list, so tests need not tell the two apart.
  Keys asked() const { return settings->stringList(FirstUseStyle::askedKey).value_or(Keys{}); }

  std::filesystem::path folder = test::tempFolder("first-use");
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  ManualClock clock;
  ScriptedScreens screens;
  ScriptedWorkspace workspace;
  ScriptedPasteboard pasteboard;
  // Gives no name for any identifier, so the name "Evolution" expected in RecordingSamples can't
  // come from this hook.
  PersonStyleStore::Naming naming = [](const std::string&) { return std::nullopt; };
  // Shared with the controller, so a test can inspect the panel and send it keys while the
  // controller uses it.
  std::shared_ptr<ScriptedPanel> panel = std::make_shared<ScriptedPanel>();
  bool buildsPanel = true;
  int builds = 0;
  bool active = false;
  bool reduceMotion = false;
  int momentDismissals = 0;
  std::vector<int> lookups;
  std::vector<std::function<void(std::optional<std::string>)>> hostReplies;
  // Despite its name this is the Notes application, process 4242. It starts in front and is the
  // usual return application.
  App mail{std::string("Notes"), std::string("org.example.Notes"), 4242};

private:
  // Declared after the settings, clock and scripted parts they were built from, so they are
  // destroyed before them even without TearDown; the controller, last of all, goes first.
  std::unique_ptr<PersonStyleStore> personStyles_;
  std::unique_ptr<PersonalStyleStore> personalStyles_;
  std::unique_ptr<FirstUseStyleController> controller_;
};

NoteSourceContext app(const std::string& name, const std::string& bundle,
                      std::optional<std::string> host = std::nullopt) {
  return {name, bundle, std::move(host)};
}

// Each row gets fresh settings, a folder of its own and a new controller, so what one row stores
// can't silence the question in the next.
TEST_F(FirstUseStyleControllerTest, WhoIsAsked) {
  // The host passed here is the one recorded in the context. A row's own `host` is what the live
  // detector says, and with a process given, that one decides.
  const auto chrome = [](std::optional<std::string> host = std::nullopt) {
    return app("Google Chrome", "com.google.Chrome", std::move(host));
  };
  using Setup = std::function<void(FirstUseStyleControllerTest&)>;
  struct Case {
    const char* name;
    NoteSourceContext context;
    std::optional<int> pid;
    // Mind the two empty forms: `{}` leaves the outer optional unset, so the detector stays
    // silent, while `std::optional<std::string>()` sets it to an empty inner value, an answer of
    // "no host".
    std::optional<std::optional<std::string>> host; // the detector's answer, when it answers
    Setup setup;
    std::optional<std::string> askKey; // none: not asked
  } cases[] = {
      {"unknown application", app("Notes", "org.example.Notes"), 4242, {}, {}, "org.example.Notes"},
      {"Finder", app("Files", "com.apple.finder"), 1, {}, {}, std::nullopt},
      {"Dock", app("Dock", "com.apple.dock"), 1, {}, {}, std::nullopt},
      {"desktop settings", app("Settings", "com.apple.systempreferences"), 1, {}, {}, std::nullopt},
      {"this application", app("Orvindle", ownID), 1, {}, {}, std::nullopt},
      {"terminal", app("Terminal", "com.apple.Terminal"), 1, {}, {}, std::nullopt},
      {"editor preview build",
       app("Code", "com.microsoft.VSCodeInsiders"),
       1,
       {},
       {},
       std::nullopt},
      {"task prompt application", app("ChatGPT", "com.openai.chat"), 1, {}, {}, std::nullopt},
      {"no name", app("", "org.example.Notes"), 1, {}, {}, std::nullopt},
      {"no identifier", app("Notes", ""), 1, {}, {}, std::nullopt},
      {"onboarding incomplete",
       app("Notes", "org.example.Notes"),
       1,
       {},
       [](auto& t) { t.settings->set("currentUserOnboardingComplete", false); },
       std::nullopt},
      {"onboarding replayed",
       app("Notes", "org.example.Notes"),
       1,
       {},
       [](auto& t) { t.settings->set("isReplayingOnboarding", true); },
       std::nullopt},
      {"known site",
       chrome(),
       77,
       std::optional<std::string>("www.Mail.Google.com"),
       {},
       WebHosts::gmail},
      {"known site without a process",
       chrome(WebHosts::gmail),
       std::nullopt,
       {},
       {},
       WebHosts::gmail},
      {"unknown site", chrome(), 77, std::optional<std::string>("example.org"), {}, std::nullopt},
      {"task prompt site",
       chrome(),
       77,
       std::optional<std::string>(WebHosts::chatGPT),
       {},
       std::nullopt},
      // The live host replaces the context's, also when none comes in time.
      {"host later than the deadline", chrome(WebHosts::gmail), 77, {}, {}, std::nullopt},
      {"detector has no host",
       chrome(WebHosts::gmail),
       77,
       std::optional<std::string>(),
       {},
       std::nullopt},
      {"person style linked",
       app("Notes", "org.example.Notes"),
       1,
       {},
       [](auto& t) {
         // Written straight to settings before the store exists; the store is built later, when
         // ask() first needs the controller.
         SettingsStore::Dictionary links;
         links.entries = {{"org.example.Notes", uuid}};
         t.settings->set(PersonStyleStore::linksKey, links);
       },
       std::nullopt},
      {"link that is not an identifier",
       app("Notes", "org.example.Notes"),
       1,
       {},
       [](auto& t) {
         // "nobody" does not read as an identifier, so it counts as no link and the question is
         // still asked.
         SettingsStore::Dictionary links;
         links.entries = {{"org.example.Notes", "nobody"}};
         t.settings->set(PersonStyleStore::linksKey, links);
       },
       "org.example.Notes"},
      {"person style on a built-in id",
       app("Slack", "com.tinyspeck.slackmacgap"),
       1,
       {},
       [](auto& t) {
         // The link sits under Slack's web host while the context names the desktop application.
         // Both ids belong to one destination, so a link on either is enough to keep the question
         // away.
         SettingsStore::Dictionary links;
         links.entries = {{WebHosts::slack, uuid}};
         t.settings->set(PersonStyleStore::linksKey, links);
       },
       std::nullopt},
      {"explicit pick",
       app("Notes", "org.example.Notes"),
       1,
       {},
       [](auto& t) { FirstUseStyle::markExplicitPick({"org.example.Notes"}, *t.settings); },
       std::nullopt},
      {"pasted samples",
       app("Notes", "org.example.Notes"),
       1,
       {},
       [](auto& t) {
         // Goes through the accessor, so the store is created here and this same instance is
         // handed to the controller afterwards.
         t.personalStyles().addPasted("A note I wrote about the garden last week.",
                                      "org.example.Notes");
       },
       std::nullopt},
      {"asked before",
       app("Slack", "com.tinyspeck.slackmacgap"),
       1,
       {},
       [](auto& t) { FirstUseStyle::markAsked({WebHosts::slack}, *t.settings); },
       std::nullopt},
      {"Slack", app("Slack", "com.tinyspeck.slackmacgap"), 1, {}, {}, "com.tinyspeck.slackmacgap"},
  };
  // Must iterate by reference: the row's index is taken from the address of `c`.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once. The old controller and stores must be gone
    // before the settings they were built from are replaced below.
    TearDown();
    settings = test::freshSettings();
    folder = test::tempFolder(std::string("first-use-") + std::to_string(&c - cases));
    // A row whose detector stayed silent leaves its callback behind; without clearing, a later row
    // could answer that one instead of its own.
    lookups.clear();
    hostReplies.clear();
    SetUp();
    if (c.setup)
      c.setup(*this);
    const auto result = ask(c.context, c.pid, c.host);
    EXPECT_EQ(result ? std::optional<std::string>(result->askKey) : std::nullopt, c.askKey);
    // Deciding marks nothing.
    EXPECT_EQ(asked().size(), std::string(c.name) == "asked before" ? 1u : 0u);
  }
}

// Calls makeAsk directly, with no detector and no check whether a question is due, to look at the
// record alone.
TEST_F(FirstUseStyleControllerTest, TheQuestionsRecord) {
  const auto notes = controller().makeAsk(app("Notes", "org.example.Notes"));
  EXPECT_EQ(notes.askKey, "org.example.Notes");
  EXPECT_EQ(notes.ids, Keys{"org.example.Notes"});
  EXPECT_EQ(notes.name, "Notes");
  EXPECT_EQ(notes.kind, FirstUseStyle::PasteKind::other);
  EXPECT_EQ(notes.sampleKey, "org.example.Notes");
  // Both flags are set for an application that is no known destination. RecordingAnswers shows the
  // effect: with both set the answer adds a row under both keys, with both clear it adds none.
  EXPECT_TRUE(notes.needsCustomRow);
  EXPECT_TRUE(notes.needsSettingsRow);

  const auto slack = controller().makeAsk(app("Slack", "com.tinyspeck.slackmacgap"));
  // The context's own id comes first, followed by the other ids of the same destination; an answer
  // is stored under all of them.
  EXPECT_EQ(slack.ids, (Keys{"com.tinyspeck.slackmacgap", WebHosts::slack}));
  EXPECT_EQ(slack.name, "Slack");
  EXPECT_EQ(slack.kind, FirstUseStyle::PasteKind::message);
  EXPECT_FALSE(slack.needsCustomRow);
  EXPECT_FALSE(slack.needsSettingsRow);

  // A site reached through its built-in style application keeps the application's keys.
  const auto gmail = controller().makeAsk(app("Chrome", "com.google.Chrome", WebHosts::gmail));
  // Gmail is asked about under its host, not under Chrome's id, so other sites in the browser stay
  // open questions.
  EXPECT_EQ(gmail.askKey, WebHosts::gmail);
  EXPECT_EQ(gmail.name, "Gmail");
  EXPECT_EQ(gmail.kind, FirstUseStyle::PasteKind::email);
  EXPECT_EQ(gmail.sampleKey, WebHosts::gmail);

  const auto whatsApp =
      controller().makeAsk(app("Chrome", "com.google.Chrome", "web.whatsapp.com"));
  // Asked under the desktop application's key although the context is a web page; the ids hold
  // both, so an answer given in one place also covers the other.
  EXPECT_EQ(whatsApp.askKey, "net.whatsapp.WhatsApp");
  EXPECT_EQ(whatsApp.ids, (Keys{"web.whatsapp.com", "net.whatsapp.WhatsApp"}));

  const auto mailApp = controller().makeAsk(app("Mail", "com.apple.mail"));
  EXPECT_EQ(mailApp.askKey, "com.apple.mail");
  // For a known destination the name is the built-in one, not the "Mail" that the context carries.
  EXPECT_EQ(mailApp.name, "Evolution");
  EXPECT_FALSE(mailApp.needsCustomRow);
  // The two flags are independent: this destination needs no custom row, yet still a settings row.
  EXPECT_TRUE(mailApp.needsSettingsRow);

  // An unknown site in a browser is named by its host.
  const auto site = controller().makeAsk(app("Chrome", "com.google.Chrome", "WWW.Example.org"));
  EXPECT_EQ(site.askKey, "example.org");
  EXPECT_EQ(site.name, "example.org");
}

// Hands answers to record() without showing a card, then reads back the settings. The parts build
// on each other, so the later counts include the rows and tones from Notes.
TEST_F(FirstUseStyleControllerTest, RecordingAnswers) {
  // "Brief" in an application that is no known destination.
  const auto notes = controller().makeAsk(app("Notes", "org.example.Notes"));
  controller().record(Outcome::ofPreset(OnboardingStylePreset::briefMate), notes);
  EXPECT_EQ(AppStyleGuide::tone("org.example.Notes", *settings), AppStyleGuide::Tone::tight);
  EXPECT_EQ(settings->dictionary(AppStyleGuide::customAppsKey)->entries,
            (nlohmann::json{{"org.example.Notes", "Notes"}}));
  // An explicit pick alone is enough to stop the question, as its row in WhoIsAsked shows.
  EXPECT_EQ(settings->stringList(FirstUseStyle::explicitPicksKey), Keys{"org.example.Notes"});
  EXPECT_EQ(settings->dictionary(FirstUseStyle::appsKey)->entries,
            (nlohmann::json{{"org.example.Notes", "Notes"}}));
  EXPECT_EQ(asked(), Keys{"org.example.Notes"});

  // "Professional" in Slack: every id, no rows; the person-style links of all ids go.
  const auto slack = controller().makeAsk(app("Slack", "com.tinyspeck.slackmacgap"));
  // Links a person style to both Slack ids first, so there is something for the preset to remove.
  personStyles().setStyleForApps(uuid, slack.ids);
  controller().record(Outcome::ofPreset(OnboardingStylePreset::professional), slack);
  clock.runPending();
  for (const auto& id : slack.ids) {
    EXPECT_EQ(AppStyleGuide::tone(id, *settings), AppStyleGuide::Tone::balanced);
    EXPECT_EQ(personStyles().styleIDForApp(id), std::nullopt);
  }
  // One tone for Notes and one for each of Slack's two ids.
  EXPECT_EQ(settings->dictionary(AppStyleGuide::toneKey)->entries.size(), 3u);
  // Still the single Notes row: the Slack answer added none here nor under the apps key.
  EXPECT_EQ(settings->dictionary(AppStyleGuide::customAppsKey)->entries.size(), 1u);
  EXPECT_EQ(settings->dictionary(FirstUseStyle::appsKey)->entries.size(), 1u);

  // "Just as I said it" never comes from the card but still stores its tone.
  controller().record(Outcome::ofPreset(OnboardingStylePreset::asSaid), notes);
  // The new tone replaces the "tight" that the first answer stored for the same application.
  EXPECT_EQ(AppStyleGuide::tone("org.example.Notes", *settings), AppStyleGuide::Tone::relaxed);
}

TEST_F(FirstUseStyleControllerTest, RecordingSamples) {
  const Keys samples{"Hi team, the launch moves to Thursday morning.",
                     "Thanks all, the notes from today are in the folder."};
  // Two samples into e-mail: the personal store and a person style on every id.
  const auto mail = controller().makeAsk(app("Mail", "com.apple.mail"));
  ASSERT_EQ(mail.kind, FirstUseStyle::PasteKind::email);
  controller().record(Outcome::ofPasted(samples), mail);
  // Stores may finish their changes on the executor, so it is drained before they are read.
  clock.runPending();
  EXPECT_TRUE(personalStyles().hasPastedSamples("com.apple.mail"));
  EXPECT_EQ(personalStyles().exampleCount("com.apple.mail"), 2);
  const auto people = personStyles().people();
  ASSERT_EQ(people.size(), 1u);
  // The new person style takes the question's name.
  EXPECT_EQ(people[0].name, "Evolution");
  ASSERT_EQ(people[0].samples.size(), 2u);
  EXPECT_EQ(people[0].samples[0].text, samples[0]);
  EXPECT_EQ(people[0].samples[0].source, PersonStyle::Sample::Source::pasted);
  for (const auto& id : mail.ids)
    EXPECT_EQ(personStyles().styleIDForApp(id), people[0].id);

  // Kind `other`: the personal store only.
  const auto notes = controller().makeAsk(app("Notes", "org.example.Notes"));
  controller().record(Outcome::ofPasted(samples), notes);
  clock.runPending();
  EXPECT_EQ(personalStyles().exampleCount("org.example.Notes"), 2);
  // Still only the style made from the e-mail samples, so this answer created none.
  EXPECT_EQ(personStyles().people().size(), 1u);
  EXPECT_EQ(personStyles().styleIDForApp("org.example.Notes"), std::nullopt);

  // A skip only marks the question asked.
  const auto slack = controller().makeAsk(app("Slack", "com.tinyspeck.slackmacgap"));
  controller().record(Outcome::ofSkip(), slack);
  // The question came from the desktop application, yet the web host counts as asked too, since it
  // is among the record's ids.
  EXPECT_TRUE(FirstUseStyle::wasAsked({WebHosts::slack}, *settings));
  // Neither key exists at all, so neither the skip nor the two sample answers before it stored a
  // tone or an explicit pick.
  EXPECT_FALSE(settings->contains(AppStyleGuide::toneKey));
  EXPECT_FALSE(settings->contains(FirstUseStyle::explicitPicksKey));
}

TEST_F(FirstUseStyleControllerTest, PresentingPlacesTheCardAndMarksTheQuestion) {
  reduceMotion = true;
  settings->set("userName", std::string("  Jo Bloggs"));
  const auto ask = controller().makeAsk(app("Notes", "org.example.Notes"));
  // Leftover from an earlier question; presenting must clear it, or old samples would be offered
  // for the new destination.
  controller().model().pastes.set({"stale"});
  std::vector<bool> openings;
  controller().model().isOpen.changed.connect(
      [&] { openings.push_back(controller().model().isOpen.get()); });
  // Opens the model by hand so that the fold at the start of present() is a real change that the
  // observer sees. The list is then cleared to drop this first entry.
  controller().model().isOpen.set(true);
  openings.clear();
  auto outcomes = present(ask, mail);
  EXPECT_EQ(asked(), Keys{"org.example.Notes"}); // marked when shown
  EXPECT_EQ(momentDismissals, 1);
  // Centred on 1440 / 2 = 720 and flush with the top edge at 900, y counting upwards. The height
  // is the notch's 32 plus 300.
  EXPECT_EQ(panel->frame, (ScreenRect{720 - 280, 900 - 332, 560, 332}));
  EXPECT_EQ(panel->card, (FirstUseStyleModel::Size{500, 32 + 236}));
  EXPECT_TRUE(panel->allowsKey);
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(openings, (std::vector<bool>{false, true})); // folded, then open on the next turn
  EXPECT_TRUE(controller().model().reduceMotion.get());
  EXPECT_TRUE(controller().model().pastes.get().empty());
  // Leading spaces are skipped and only the first word is kept.
  EXPECT_EQ(controller().model().userName, "Jo");
  EXPECT_EQ(controller().model().notch.get(), (FirstUseStyleModel::Size{185, 32}));

  // A screen without a notch: 185 wide, as high as its top panel (at least 24).
  screens.setScreens({ScriptedScreens::make(0, 0, 1000, 700, 0, 2)});
  present(ask, mail);
  EXPECT_EQ(controller().model().notch.get(), (FirstUseStyleModel::Size{185, 24}));
  // Measured again for the new screen: centred on 500, and 24 + 300 = 324 high.
  EXPECT_EQ(panel->frame, (ScreenRect{500 - 280, 700 - 324, 560, 324}));
  // The second presentation released the first completion uncalled; one panel serves both.
  EXPECT_TRUE(outcomes->empty());
  EXPECT_EQ(builds, 1);
  settings->remove("userName");
  EXPECT_EQ(controller().userShortName(), "Robin");
}

// Both failures deliver a skip, so the caller still gets its completion, but they differ in
// whether the question counts as asked.
TEST_F(FirstUseStyleControllerTest, WithoutAScreenOrPanelTheAnswerIsASkip) {
  const auto ask = controller().makeAsk(app("Notes", "org.example.Notes"));
  screens.setScreens({});
  auto outcomes = present(ask, mail);
  EXPECT_EQ(*outcomes, std::vector<Outcome>{Outcome::ofSkip()});
  // With no screen nothing is marked, so the question can come up again later.
  EXPECT_TRUE(asked().empty());

  screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
  buildsPanel = false;
  // With the return application gone there is no focus to wait for, so the skip arrives without
  // advancing the clock.
  workspace.setTerminated(mail.processIdentifier);
  outcomes = present(ask, mail);
  EXPECT_EQ(*outcomes, std::vector<Outcome>{Outcome::ofSkip()});
  // Here, unlike without a screen, the question is used up although no card was seen.
  EXPECT_EQ(asked(), Keys{"org.example.Notes"});
}

TEST_F(FirstUseStyleControllerTest, Keys) {
  const auto ask = controller().makeAsk(app("Notes", "org.example.Notes"));
  // No return application is given, so an outcome is delivered without waiting for focus.
  auto outcomes = present(ask);
  auto& model = controller().model();
  pasteboard.current = "The garden needs watering twice a week now.";
  // Ctrl+V with Shift, Alt, Super or Caps Lock is no paste.
  EXPECT_FALSE(panel->key(FirstUseStyleController::keyV, false));
  EXPECT_TRUE(model.pastes.get().empty());
  // Return in the ask stage is passed on.
  EXPECT_FALSE(panel->key(FirstUseStyleController::keyReturn));
  EXPECT_FALSE(panel->key(0));
  EXPECT_TRUE(panel->key(FirstUseStyleController::keyV, true));
  EXPECT_EQ(model.stage.get(), FirstUseStyleModel::Stage::read);
  // Ctrl+V in read adds another; keypad Enter confirms.
  pasteboard.current = "Second sample of my writing, long enough.";
  EXPECT_TRUE(panel->key(FirstUseStyleController::keyV, true));
  EXPECT_EQ(model.pastes.get().size(), 2u);
  EXPECT_TRUE(panel->key(FirstUseStyleController::keyEnter));
  // One confirmation delivers both samples together as a single outcome.
  ASSERT_EQ(outcomes->size(), 1u);
  EXPECT_EQ(outcomes->front().kind, Outcome::Case::pasted);
  EXPECT_EQ(outcomes->front().samples.size(), 2u);
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->allowsKey);
  EXPECT_FALSE(panel->handler); // the monitor went with the card

  // Escape twice, then a preset: one outcome.
  outcomes = present(ask);
  // Closing the card clears the panel's handler, so a copy is kept to play a key event that
  // arrives just after the close.
  auto monitor = panel->handler;
  EXPECT_TRUE(panel->key(FirstUseStyleController::keyEscape));
  EXPECT_TRUE(monitor({FirstUseStyleController::keyEscape, false}) == false); // card gone
  // The card has already answered, so this late choice must not deliver a second outcome.
  model.choose(Outcome::ofPreset(OnboardingStylePreset::friendly));
  EXPECT_EQ(*outcomes, std::vector<Outcome>{Outcome::ofSkip()});

  // A key while the card is not shown is let through.
  panel->visible = false;
  // Calls the controller directly: even Escape is not taken while the panel is hidden.
  EXPECT_FALSE(controller().handleKeyDown({FirstUseStyleController::keyEscape, false}));
}

TEST_F(FirstUseStyleControllerTest, FocusGoesBackBeforeTheCompletion) {
  const auto ask = controller().makeAsk(app("Notes", "org.example.Notes"));
  // The return application is still in front (the panel took the keyboard, not the front):
  // it is activated because this application is active, and the completion waits for it.
  workspace.setActivationFollows(false);
  active = true;
  auto outcomes = present(ask, mail);
  controller().model().choose(Outcome::ofPreset(OnboardingStylePreset::briefMate));
  EXPECT_EQ(workspace.activationRequests(), std::vector<App>{mail});
  EXPECT_TRUE(outcomes->empty());
  // Taken as soon as the hand-back starts, before the completion has run.
  EXPECT_EQ(controller().returnApp(), std::nullopt);
  // The looks up to 100 ms still find this application active. The one at 150 ms, inside the next
  // step to 170 ms, finds it inactive and delivers.
  clock.advance(std::chrono::milliseconds(120));
  EXPECT_TRUE(outcomes->empty());
  active = false; // our window let the keyboard go
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_EQ(outcomes->size(), 1u);

  // Focus never comes back: the completion runs after the tenth look, about 0.5 s later.
  active = true;
  outcomes = present(ask, mail);
  controller().model().choose(Outcome::ofSkip());
  // At 450 ms it still waits; at 500 ms it gives up and delivers anyway, so a lost focus can't
  // hold back the answer for good.
  clock.advance(std::chrono::milliseconds(450));
  EXPECT_TRUE(outcomes->empty());
  clock.advance(std::chrono::milliseconds(50));
  EXPECT_EQ(outcomes->size(), 1u);
  // Running on shows that no leftover look delivers a second time.
  clock.advanceSeconds(1);
  EXPECT_EQ(outcomes->size(), 1u);

  // Another application in front: the return application is activated; once it is in front
  // the completion runs at the first look.
  workspace.setActivationFollows(true);
  active = false;
  workspace.setFrontmost(App{std::string("Other"), std::string("org.example.Other"), 9});
  outcomes = present(ask, mail);
  controller().model().choose(Outcome::ofSkip());
  // No time was advanced: the request moved the front at once, so nothing had to be waited for.
  EXPECT_EQ(outcomes->size(), 1u);
  EXPECT_EQ(workspace.frontmostApplication(), mail);

  // The return application quit meanwhile: at once, no activation.
  const size_t requests = workspace.activationRequests().size();
  workspace.setTerminated(mail.processIdentifier);
  outcomes = present(ask, mail);
  controller().model().choose(Outcome::ofSkip());
  EXPECT_EQ(outcomes->size(), 1u);
  EXPECT_EQ(workspace.activationRequests().size(), requests);
}

TEST_F(FirstUseStyleControllerTest, CloseLeavesTheCompletionAndReturnApplication) {
  const auto ask = controller().makeAsk(app("Notes", "org.example.Notes"));
  auto outcomes = present(ask, mail);
  // Closing only hides the card. The completion and the return application stay for the caller,
  // who has to drop the one and take the other.
  controller().close();
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(controller().model().isOpen.get());
  EXPECT_TRUE(controller().hasCompletion());
  EXPECT_EQ(controller().returnApp(), mail);
  // The card's buttons no longer answer.
  controller().model().choose(Outcome::ofSkip());
  EXPECT_TRUE(outcomes->empty());
  // The take drops the completion and takes the application.
  controller().dropCompletion();
  // Taking returns the application and empties the slot, so it can be handed out only once.
  EXPECT_EQ(controller().takeReturnApp(), mail);
  EXPECT_EQ(controller().returnApp(), std::nullopt);
}

TEST_F(FirstUseStyleControllerTest, DetectorRaceAgainstTheDeadline) {
  std::vector<std::optional<std::string>> hosts;
  // Calls the race directly with the same 0.35 s that ask() lets pass.
  controller().liveBrowserHost(5, 0.35, [&](auto host) { hosts.push_back(host); });
  std::exchange(hostReplies.back(), nullptr)(std::optional<std::string>("WWW.Slack.COM"));
  // Well past the deadline: had the timer not been cancelled, a second, empty answer would show up
  // in the list.
  clock.advanceSeconds(1);
  EXPECT_EQ(hosts, (std::vector<std::optional<std::string>>{"slack.com"}));
  EXPECT_EQ(clock.pendingTimers(), 0u); // the timer lost and was cancelled

  hosts.clear();
  controller().liveBrowserHost(5, 0.35, [&](auto host) { hosts.push_back(host); });
  clock.advanceSeconds(0.34);
  EXPECT_TRUE(hosts.empty());
  // Reaches 0.35 s exactly, and the timer answers with no host.
  clock.advanceSeconds(0.01);
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_EQ(hosts[0], std::nullopt);
  std::exchange(hostReplies.back(), nullptr)(std::optional<std::string>("slack.com"));
  EXPECT_EQ(hosts.size(), 1u); // the late answer is dropped
}

} // namespace
} // namespace orv::first_use_controller_test
