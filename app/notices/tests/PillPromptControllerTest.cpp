/*
 * Drives the verify-email prompt from the outside and checks when it appears, where it sits, what
 * it says and how it reacts to the backend's answers. PromptRig joins the controller to a real
 * application state, scripted screens, a recording panel and a manual clock that serves as both
 * executor and time source. A test signs a user in, asks for the prompt, and then either inspects
 * the model and the panel's records or fires a stored reply. Work posted to the executor takes
 * effect only once the clock is run, so an expectation placed before runPending() sees the state
 * before it. Wording and placement are also checked through static functions, with tables of rows
 * and no rig.
 */
#include "app/notices/PillPromptController.h"
#include "app/account/BackendMailWords.h"
#include "app/backend/NetworkError.h"
#include "app/notices/tests/ScriptedNoticePanels.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "platform/screens/ScriptedScreens.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::testing;

namespace {

constexpr double promptNow = 1'772'719'620; // 2026-03-05T14:07:00Z

// The prompt on a manual clock over a real application state, with the backend calls held until
// the test answers them.
struct PromptRig {
  PromptRig() {
    // The wall clock is set before a prompt is requested, because deadlines in these tests are
    // written as offsets from promptNow and compared with this time.
    clock.setWallNow(std::chrono::system_clock::from_time_t(time_t(promptNow)));
    // Two screens side by side: the left one has a 32-point notch, the right one none. The pointer
    // at (100, 100) is on the left one, so the rig's prompts are placed there.
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1),
                        ScriptedScreens::make(1440, 0, 1920, 1080, 0, 2)});
    screens.setPointer({100, 100});
    PillPromptController::Environment env;
    // One clock fills both roles, so a test decides when posted work runs and how much time
    // passes.
    env.main = &clock;
    env.clock = &clock;
    env.screens = &screens;
    env.settings = app.settings.get();
    // Reads the member at each call rather than copying it, so a test may change reduceMotion
    // after the rig is built.
    env.reduceMotion = [this] { return reduceMotion; };
    // Hands out the same panel each time, so frames, fadeIns and fadeOuts add up over several
    // shows. Counts such as two fade-outs cover the whole test.
    env.makePanel = [this](PillPromptController&) { return panel; };
    env.verifyEmail = [this](const std::string& code,
                             PillPromptController::Reply<UserResponse> done) {
      // Records the code and keeps the reply without calling it, which leaves the request running
      // until the test answers. A later request overwrites the stored reply.
      codes.push_back(code);
      verifyReply = std::move(done);
    };
    env.resendCode = [this](PillPromptController::Reply<MessageResponse> done) {
      ++resends;
      resendReply = std::move(done);
    };
    env.saveToken = [this](const std::string& token) { savedTokens.push_back(token); };
    prompt = std::make_unique<PillPromptController>(env);
    prompt->setAppState(*app.state);
  }
  // An empty verified flag stands for a record that lacks the field, which is a different case
  // from false. The deadline is passed on as raw text, so a test can also supply text that is no
  // date.
  void signIn(std::optional<bool> verified, std::optional<std::string> deadline) {
    User u;
    u.id = 7;
    u.email = "ada@example.com";
    u.emailVerified = verified;
    u.emailVerificationDeadline = deadline;
    app.state->setUser(u);
  }
  // Writes straight into the model's boxes from the first one on and leaves later boxes as they
  // were. The code must not be longer than the row of boxes.
  void type(const std::string& code) {
    for (size_t i = 0; i < code.size(); ++i)
      prompt->model().digits[i] = code.substr(i, 1);
  }

  // The clock is declared ahead of the application state because that is constructed with it.
  ManualClock clock;
  TestAppState app{clock, "orv-pill-prompt"};
  ScriptedScreens screens;
  bool reduceMotion = false;
  std::shared_ptr<ScriptedPromptPanel> panel = std::make_shared<ScriptedPromptPanel>();
  std::vector<std::string> codes;
  PillPromptController::Reply<UserResponse> verifyReply;
  int resends = 0;
  PillPromptController::Reply<MessageResponse> resendReply;
  std::vector<std::string> savedTokens;
  // Declared last so that it is destroyed first, while the clock, screens and settings it points
  // to still exist.
  std::unique_ptr<PillPromptController> prompt;
};

// Drops fractions of a second and formats in UTC, which the Z suffix requires. The text is 20
// characters plus its terminator, so it fits the 32-byte buffer; isoAt(promptNow + 60) gives
// 2026-03-05T14:08:00Z.
std::string isoAt(double seconds) {
  time_t t = time_t(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
  return text;
}

} // namespace

TEST(PillPromptController, ShowsOncePerLaunchUnlessForcedOrPastTheDeadline) {
  PromptRig rig;
  rig.prompt->promptVerifyEmailIfNeeded(false);
  EXPECT_FALSE(rig.prompt->current()) << "no user";
  rig.signIn(std::nullopt, std::nullopt);
  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_FALSE(rig.prompt->current()) << "a record without the flag never prompts";
  // A verified user gets no prompt even when it is forced.
  rig.signIn(true, std::nullopt);
  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_FALSE(rig.prompt->current());

  rig.signIn(false, isoAt(promptNow + 60));
  rig.prompt->promptVerifyEmailIfNeeded(false);
  ASSERT_TRUE(rig.prompt->current());
  EXPECT_EQ(*rig.prompt->current(), (PillPrompt{promptNow + 60, false}));
  rig.prompt->handleClose();
  // The test ends the fade and then runs the pending work before it reads current(), so that
  // hiding has run its full course.
  rig.panel->finishFade();
  rig.clock.runPending();
  EXPECT_FALSE(rig.prompt->current());
  rig.prompt->promptVerifyEmailIfNeeded(false);
  EXPECT_FALSE(rig.prompt->current()) << "once per launch";
  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_TRUE(rig.prompt->current()) << "forced";
  // This is the second fade-out of the test, after the one from handleClose() above; the count of
  // 2 checked further down rests on both.
  rig.prompt->hide();
  rig.panel->finishFade();
  rig.clock.runPending();

  // Past the deadline every request shows it, and it cannot be closed.
  rig.clock.setWallNow(std::chrono::system_clock::from_time_t(time_t(promptNow + 60)));
  // The request is not forced and the prompt was already shown in this launch, yet it appears. The
  // wall time now equals the deadline exactly, so the boundary itself counts as passed.
  rig.prompt->promptVerifyEmailIfNeeded(false);
  ASSERT_TRUE(rig.prompt->current());
  EXPECT_TRUE(rig.prompt->current()->deadlinePassed);
  rig.prompt->handleClose();
  EXPECT_TRUE(rig.panel->fadeOuts.size() == 2) << "Escape and the close button do nothing";
  EXPECT_EQ(PillPromptController::title(*rig.prompt->current()), "Verify to keep going");
  EXPECT_FALSE(PillPromptController::showsCloseButton(*rig.prompt->current()));

  // A deadline that is not a date counts as none.
  rig.signIn(false, "next tuesday");
  // The card past its deadline is still up here. The new prompt has no deadline and so differs
  // from it, which makes the request replace the prompt.
  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_EQ(*rig.prompt->current(), (PillPrompt{std::nullopt, false}));
}

TEST(PillPromptController, AskingAgainWhileShownOnlyRaisesUnlessThePromptDiffers) {
  PromptRig rig;
  rig.signIn(false, isoAt(promptNow + 3600));
  rig.prompt->promptVerifyEmailIfNeeded(true);
  rig.type("123");
  // Set by hand so that there is a message to lose if the second request reset the model.
  rig.prompt->model().errorMessage = "Invalid code";
  rig.prompt->promptVerifyEmailIfNeeded(true);
  // The first show fades in and does not count as a raise; the second request raises and adds no
  // fade-in.
  EXPECT_EQ(rig.panel->raised, 1);
  EXPECT_EQ(rig.panel->fadeIns.size(), 1u);
  EXPECT_EQ(rig.prompt->model().code(), "123") << "typed digits stay";
  EXPECT_EQ(rig.prompt->model().errorMessage, "Invalid code");

  rig.signIn(false, isoAt(promptNow + 7200)); // another deadline: the card starts over
  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_EQ(rig.prompt->model().code(), "");
  EXPECT_EQ(rig.prompt->model().errorMessage, "");
  EXPECT_EQ(rig.prompt->model().focusedIndex, 0);
}

TEST(PillPromptController, DetailLineFollowsTheDaysLeft) {
  struct Row {
    PillPrompt prompt;
    std::string line;
  };
  // Days are rounded up: 36 hours are 1.5 days and read as 2, 20 hours read as 1, and one second
  // over 72 hours reads as 4. At zero or below the line says today. The flag, not a comparison of
  // the deadline with the time, selects the wording for a passed deadline, as the two rows at
  // promptNow - 5 show.
  const std::vector<Row> rows = {
      {{promptNow + 36 * 3600, false},
       "Enter the 6-digit code we emailed you (check junk too). 2 days left to verify."},
      {{promptNow + 20 * 3600, false},
       "Enter the 6-digit code we emailed you (check junk too). 1 day left to verify."},
      {{promptNow + 72 * 3600 + 1, false},
       "Enter the 6-digit code we emailed you (check junk too). 4 days left to verify."},
      // Passed while the card was up: it still says "Confirm your email" with its close button.
      {{promptNow - 5, false},
       "Enter the 6-digit code we emailed you (check junk too). Verify today."},
      {{promptNow, false}, "Enter the 6-digit code we emailed you (check junk too). Verify today."},
      {{std::nullopt, false},
       "Enter the 6-digit code we emailed you. Not in your inbox? Check junk."},
      {{promptNow - 5, true},
       "Enter the 6-digit code we emailed you to keep dictating. Not there? Check junk."},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PillPromptController::detailLine(row.prompt, promptNow), row.line);
    EXPECT_EQ(PillPromptController::showsCloseButton(row.prompt), !row.prompt.deadlinePassed);
  }
  EXPECT_EQ(PillPromptController::title({promptNow - 5, false}), "Confirm your email");
}

TEST(PillPromptController, WithoutMailTheDetailLineSaysWhereTheCodeIs) {
  // A loopback address means the server runs on this machine, so the text can name the log's path.
  // For another host the text gives the bare host name, without scheme, port or path.
  const std::string here = BackendMailWords::codePlace("http://127.0.0.1:8787/functions/v1/x");
  EXPECT_EQ(here, "your code is in " + BackendMailWords::serverLogPath());
  const std::string away = BackendMailWords::codePlace("https://notes.example.org:8443/api");
  EXPECT_EQ(away, "ask whoever runs notes.example.org for your code (it is in the server's log)");
  struct Row {
    PillPrompt prompt;
    std::string place, line;
  };
  // The place replaces the sentence about the emailed code, while the days left are counted as
  // before. Without a deadline nothing follows the place.
  const std::vector<Row> rows = {
      {{promptNow + 36 * 3600, false},
       here,
       "No email is sent: " + here + ". 2 days left to verify."},
      {{promptNow + 20 * 3600, false},
       away,
       "No email is sent: " + away + ". 1 day left to verify."},
      {{promptNow, false}, here, "No email is sent: " + here + ". Verify today."},
      {{std::nullopt, false}, here, "No email is sent: " + here + "."},
      {{promptNow - 5, true}, away, "No email is sent: " + away + ". Enter it to keep dictating."},
  };
  for (const auto& row : rows)
    EXPECT_EQ(PillPromptController::detailLine(row.prompt, promptNow, row.place), row.line);
}

TEST(PillPromptController, VerifiedCodeStoresTheAccountAndHidesAfterAMoment) {
  PromptRig rig;
  // The deadline is already past, so this card cannot be closed by hand; the hiding at the end
  // must come from the successful verification.
  rig.signIn(false, isoAt(promptNow - 10));
  rig.prompt->promptVerifyEmailIfNeeded(false);
  rig.type("12345");
  rig.prompt->submitCode();
  EXPECT_TRUE(rig.codes.empty()) << "five digits send nothing";
  rig.type("123456");
  rig.prompt->submitCode();
  // The first request is still unanswered, so this submit is dropped and the list keeps a single
  // code.
  rig.prompt->submitCode();
  EXPECT_EQ(rig.codes, std::vector<std::string>{"123456"}) << "one verification at a time";
  EXPECT_TRUE(rig.prompt->model().isWorking);

  User verified = *rig.app.state->user();
  verified.emailVerified = true;
  verified.emailVerificationDeadline.reset();
  // The token is saved as soon as the reply arrives, whereas the model changes only when the
  // executor runs. The expectations before and after runPending() pin down that order.
  rig.verifyReply(Outcome<UserResponse>::success({verified, true, "tok-new"}));
  EXPECT_EQ(rig.savedTokens, std::vector<std::string>{"tok-new"});
  EXPECT_EQ(rig.prompt->model().successMessage, "") << "applied on the main executor";
  rig.clock.runPending();
  EXPECT_FALSE(rig.prompt->model().isWorking);
  EXPECT_EQ(rig.prompt->model().successMessage, "Verified. You're all set.");
  EXPECT_EQ(rig.app.state->user()->emailVerified, true);
  // The verified state is also written to the settings, and the stored deadline is gone, so no old
  // deadline remains there beside the verified flag.
  EXPECT_EQ(rig.app.settings->boolean("currentUserEmailVerified"), true);
  EXPECT_FALSE(rig.app.settings->number("currentUserVerificationDeadline"));

  // 1.1 seconds is still too early and the further 0.1 reaches the 1.2 second delay, so the two
  // steps enclose the moment of hiding.
  rig.clock.advanceSeconds(1.1);
  EXPECT_TRUE(rig.panel->fadeOuts.empty());
  rig.clock.advanceSeconds(0.1);
  EXPECT_EQ(rig.panel->fadeOuts.size(), 1u) << "hidden 1.2 s later, even past the deadline";
}

TEST(PillPromptController, AFailedVerifyEmptiesTheBoxesAFailedResendKeepsThem) {
  PromptRig rig;
  rig.signIn(false, std::nullopt);
  rig.prompt->promptVerifyEmailIfNeeded(false);
  rig.type("654321");
  // Focus is taken away first, so that finding it at box 0 afterwards proves the failure put it
  // back.
  rig.prompt->model().focusedIndex = std::nullopt;
  rig.prompt->submitCode();
  rig.verifyReply(Outcome<UserResponse>::failure(NetworkError::unauthorized()));
  rig.clock.runPending();
  EXPECT_EQ(rig.prompt->model().errorMessage, "Please log in to continue");
  EXPECT_EQ(rig.prompt->model().code(), "");
  EXPECT_EQ(rig.prompt->model().focusedIndex, 0);
  EXPECT_FALSE(rig.prompt->model().isWorking);

  // The error from the failed verification is still in the model here; the resend below has to
  // clear it before its own reply comes.
  rig.type("111");
  rig.prompt->resendCode();
  rig.prompt->resendCode();
  EXPECT_EQ(rig.resends, 1) << "disabled while its request runs";
  EXPECT_EQ(rig.prompt->model().errorMessage, "") << "a new request clears the messages";
  rig.resendReply(Outcome<MessageResponse>::failure(NetworkError::noInternet()));
  rig.clock.runPending();
  EXPECT_FALSE(rig.prompt->model().errorMessage.empty());
  EXPECT_EQ(rig.prompt->model().code(), "111");

  // No time has passed on the clock since the failed attempt, so a delay between requests would
  // show up as a count that stays at 1.
  rig.prompt->resendCode();
  EXPECT_EQ(rig.resends, 2) << "no cooldown";
  rig.resendReply(Outcome<MessageResponse>::success({"Verification code sent"}));
  rig.clock.runPending();
  EXPECT_EQ(rig.prompt->model().successMessage, "New code sent.");
  EXPECT_EQ(rig.prompt->model().errorMessage, "");
  EXPECT_FALSE(rig.prompt->model().isResending);

  // A reply after the controller is gone changes nothing.
  rig.prompt->resendCode();
  // The rig still holds the reply after the controller is destroyed. Calling it and running the
  // pending work must not touch the destroyed controller, hence there is no expectation after it:
  // the test only has to get through.
  rig.prompt.reset();
  rig.resendReply(Outcome<MessageResponse>::success({"late"}));
  rig.clock.runPending();
}

TEST(PillPromptController, HangsBelowTheNotchOrSitsAtTheBottom) {
  ScriptedScreens screens;
  screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1),
                      ScriptedScreens::make(1440, 0, 1920, 1080, 0, 2)});
  struct Row {
    const char* name;
    ScreenPoint pointer;
    bool pill;
    std::optional<ScreenRect> mainWindow;
    ScreenRect frame;
    bool hangs;
  };
  // The notch of the left screen is 185 wide and 32 high at its top centre (y 868 to 900), its
  // visible frame ends at 876. Hanging, the panel is (470, 634, 500, 246) and the card inside
  // its 20-point margin spans x 490 to 950 and y 654 to 860; at the bottom the panel's y is 13.
  const ScreenRect hanging{470, 634, 500, 246};
  // Both frames are centred on the left screen: (1440 - 500) / 2 = 470. On the right screen the
  // same sum gives 1440 + (1920 - 500) / 2 = 2150.
  const ScreenRect bottom{470, 13, 500, 246};
  // A main window sends the card to the bottom when the strip along the window's top would meet
  // the card, not the panel's transparent margin. A top edge at 660 is above the card's lower edge
  // at 654 and counts, while 650 does not. A window starting at x 955 is clear of the card, which
  // ends at 950, although the panel reaches 970. With its top at 1100 a window lies behind the
  // card, but its strip is above it, so the card still hangs.
  const std::vector<Row> rows = {
      {"notched screen", {100, 100}, false, std::nullopt, hanging, true},
      {"pill placement", {100, 100}, true, std::nullopt, bottom, false},
      {"screen without a notch", {2000, 100}, false, std::nullopt, {2150, 13, 500, 246}, false},
      {"pointer on no screen", {-10, -10}, false, std::nullopt, hanging, true},
      {"window filling the screen", {100, 100}, false, ScreenRect{0, 0, 1440, 876}, bottom, false},
      {"small window at the top centre",
       {100, 100},
       false,
       ScreenRect{420, 500, 600, 376},
       bottom,
       false},
      {"window whose top is just above the card's lower edge",
       {100, 100},
       false,
       ScreenRect{200, 0, 1000, 660},
       bottom,
       false},
      {"window below the card", {100, 100}, false, ScreenRect{200, 0, 1000, 650}, hanging, true},
      {"window beside the card, under its transparent margin",
       {100, 100},
       false,
       ScreenRect{955, 0, 485, 876},
       hanging,
       true},
      {"window on the other screen",
       {100, 100},
       false,
       ScreenRect{1440, 0, 1920, 1056},
       hanging,
       true},
      {"window pulled up so far that its top strip is off the card",
       {100, 100},
       false,
       ScreenRect{200, 400, 1000, 1100 - 400},
       hanging,
       true},
      {"pill placement with the window under the notch",
       {100, 100},
       true,
       ScreenRect{0, 0, 1440, 876},
       bottom,
       false},
      {"screen without a notch with the window at its top",
       {2000, 100},
       false,
       ScreenRect{1440, 0, 1920, 1056},
       {2150, 13, 500, 246},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screens.setPointer(row.pointer);
    auto p = PillPromptController::placement(screens, row.pill, row.mainWindow);
    // Ends the test if there is no placement, since the next lines dereference it.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frame, row.frame);
    EXPECT_EQ(p->hangsFromNotch, row.hangs);
  }
  // With no screens at all there is nowhere to put the card, and the result is empty.
  screens.setScreens({});
  EXPECT_FALSE(PillPromptController::placement(screens, false, ScreenRect{0, 0, 1440, 876}));
}

TEST(PillPromptController, MovesToTheNearestPlaceThatCoversNoControl) {
  ScriptedScreens screens;
  screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
  screens.setPointer({100, 100});
  struct Row {
    const char* name;
    bool pill;
    std::vector<ScreenRect> keepClear;
    ScreenRect frame;
    bool hangs;
  };
  // Hanging, the card spans x 490 to 950 and y 654 to 860; at the bottom, y 33 to 239. The
  // places tried lie 8 points apart through the first choice.
  const ScreenRect nudge{520, 33, 400, 84}; // the bottom notice's card
  // The card moves in steps of 8 points until it overlaps nothing; touching edges are allowed.
  // Over the nudge, which ends at y 117, 11 steps up give 13 + 88 = 101 and a card starting at
  // 121, while 10 steps would start it at 113. Under the control at y 700, 20 steps down give 634
  // - 160 = 474 and a card ending at exactly 700. The bottom bar ends at 64, so 4 steps up to 45
  // are enough. In the last row the full-screen rectangle is covered at every place, so avoiding
  // the nudge as well decides.
  const std::vector<Row> rows = {
      {"nothing in the way", false, {{1200, 800, 30, 30}}, {470, 634, 500, 246}, true},
      {"the nudge under the bottom place: just above it",
       true,
       {nudge},
       {470, 101, 500, 246},
       false},
      {"a control under the hanging card: just below it",
       false,
       {{600, 700, 80, 30}},
       {470, 474, 500, 246},
       false},
      {"a full-screen window's top and bottom bars: between them",
       true,
       {{20, 820, 30, 30}, {560, 20, 150, 44}, {730, 20, 150, 44}},
       {470, 45, 500, 246},
       false},
      {"no place is free: the one covering fewest, nearest",
       true,
       {{0, 0, 1440, 900}, nudge},
       {470, 101, 500, 246},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto p = PillPromptController::placement(screens, row.pill, std::nullopt, row.keepClear);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frame, row.frame);
    EXPECT_EQ(p->hangsFromNotch, row.hangs);
  }
}

TEST(PillPromptController, ACardOnScreenMovesOffWhatComesUnderItAndOtherwiseStays) {
  PromptRig rig;
  std::vector<ScreenRect> clear;
  // A fresh environment replaces the rig's through configure(), and the application state is set
  // again after it. It has no backend calls, so this test must not submit or resend.
  auto env = PillPromptController::Environment{};
  env.main = &rig.clock;
  env.clock = &rig.clock;
  env.screens = &rig.screens;
  env.settings = rig.app.settings.get();
  env.reduceMotion = [] { return true; };
  env.makePanel = [&rig](PillPromptController&) { return rig.panel; };
  // Returns the list as it is at the time of the call, so that changing clear below acts like
  // controls appearing and vanishing.
  env.controlsToKeepClear = [&] { return clear; };
  rig.prompt->configure(env);
  rig.prompt->setAppState(*rig.app.state);
  rig.signIn(false, std::nullopt);
  rig.prompt->promptVerifyEmailIfNeeded(true);
  ASSERT_EQ(rig.panel->frames.size(), 1u);
  EXPECT_TRUE(rig.prompt->model().hangsFromNotch);

  // A window opens a button under the card: it moves off within a second.
  clear = {{600, 700, 80, 30}};
  // One interval is enough for the check to run. The button is the one from the placement table,
  // so the card goes down 160 points to 474 and no longer hangs from the notch.
  rig.clock.advanceSeconds(PillPromptController::keepClearInterval);
  rig.clock.runPending();
  ASSERT_EQ(rig.panel->frames.size(), 2u);
  EXPECT_EQ(rig.panel->frames[1], (ScreenRect{470, 474, 500, 246}));
  EXPECT_FALSE(rig.prompt->model().hangsFromNotch);
  // The button goes: the card stays where the user found it.
  clear.clear();
  // Three intervals give the card ample chance to jump back; no new frame means it only moves when
  // something is under it.
  rig.clock.advanceSeconds(3 * PillPromptController::keepClearInterval);
  rig.clock.runPending();
  EXPECT_EQ(rig.panel->frames.size(), 2u);
  // Hidden, it looks no more.
  rig.prompt->hide();
  rig.panel->finishFade();
  rig.clock.runPending();
  // A control as large as the screen would be under the card anywhere, so an unchanged frame count
  // shows that the checks ended with the hiding.
  clear = {{0, 0, 1440, 900}};
  rig.clock.advanceSeconds(3 * PillPromptController::keepClearInterval);
  rig.clock.runPending();
  EXPECT_EQ(rig.panel->frames.size(), 2u);
}

TEST(PillPromptController, EachShowAsksWhereTheMainWindowIs) {
  PromptRig rig;
  std::optional<ScreenRect> window;
  int asked = 0;
  auto env = PillPromptController::Environment{};
  env.main = &rig.clock;
  env.clock = &rig.clock;
  env.screens = &rig.screens;
  env.settings = rig.app.settings.get();
  env.reduceMotion = [] { return true; };
  env.makePanel = [&rig](PillPromptController&) { return rig.panel; };
  // Counts the calls, which lets the test tell a new show from a mere raise.
  env.mainWindowFrame = [&] {
    ++asked;
    return window;
  };
  rig.prompt->configure(env);
  rig.prompt->setAppState(*rig.app.state);
  rig.signIn(false, std::nullopt);

  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_TRUE(rig.prompt->model().hangsFromNotch) << "no window shown";
  // The top edge is at 100 + 776 = 876 and the window spans x 220 to 1220, so its top strip meets
  // the hanging card.
  window = ScreenRect{220, 100, 1000, 776}; // moved under the notch while the card is up
  rig.prompt->promptVerifyEmailIfNeeded(true);
  EXPECT_EQ(rig.panel->frames.size(), 1u) << "a card on screen is only raised";
  EXPECT_TRUE(rig.prompt->model().hangsFromNotch);

  rig.prompt->hide();
  rig.panel->finishFade();
  rig.clock.runPending();
  rig.prompt->promptVerifyEmailIfNeeded(true);
  // Three requests but two questions: one for each show, none for the raise in between.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(rig.prompt->model().hangsFromNotch) << "so the card enters from below";
  ASSERT_EQ(rig.panel->frames.size(), 2u);
  EXPECT_EQ(rig.panel->frames[1], (ScreenRect{470, 13, 500, 246}));
}

TEST(PillPromptController, ThePlacementSettingAndReduceMotionApplyAtEachShow) {
  PromptRig rig;
  rig.signIn(false, std::nullopt);
  // Both settings are changed after the controller was built and before the first show, so they
  // take effect only if they are read when the card is shown.
  rig.app.settings->set("dictationPlacement", std::string("pill"));
  rig.reduceMotion = true;
  rig.prompt->promptVerifyEmailIfNeeded(false);
  EXPECT_FALSE(rig.prompt->model().hangsFromNotch);
  ASSERT_EQ(rig.panel->frames.size(), 1u);
  EXPECT_EQ(rig.panel->frames[0].y, 13);
  // The braces make a list with one element: a single fade of zero length, not an empty list.
  EXPECT_EQ(rig.panel->fadeIns, std::vector<double>{0});
  rig.prompt->hide();
  EXPECT_EQ(rig.panel->fadeOuts, std::vector<double>{0});
  // Even a fade of zero length is ended by the panel's own signal, so the test sends it before it
  // expects the panel and the prompt to be gone.
  rig.panel->finishFade();
  rig.clock.runPending();
  EXPECT_FALSE(rig.panel->visible);
  EXPECT_FALSE(rig.prompt->model().prompt);
}
