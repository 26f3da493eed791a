/*
 * Drives the account step as a live screen and checks what it shows against the state of its
 * model. The fixture's make() wires a new model to scripted services and puts a screen on it;
 * tests then set the model's observable fields or call the screen's actions, and look up child
 * widgets by object name to see the outcome. Delayed work runs on the fixture's manual clock, so a
 * test can look at the state before and after a scheduled step. The last test skips make() and
 * builds the legal sheet directly.
 */
#include "app/account/views/LegalDocumentSheet.h"
#include "app/account/views/LegalSectionView.h"
#include "app/account/views/LegalText.h"
#include "app/account/views/OnboardingSignupScreen.h"
#include "app/account/views/SignupGoogleButton.h"
#include "app/account/views/SignupSubmitButton.h"
#include "app/account/views/SignupSuccessView.h"
#include "app/account/views/tests/AccountViewsTestApp.h"

#include "app/account/AuthService.h"
#include "app/account/OnboardingAccountModel.h"
#include "app/agents/AgentNotesConnection.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include "app/account/SocialAuthError.h"
#include "app/account/views/SignupInputBox.h"
#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace orv;
namespace fs = std::filesystem;
using Model = OnboardingAccountModel;
using Screen = OnboardingSignupScreen;

namespace {

// The account step offscreen, its model on the manual clock. Nothing here reaches a backend:
// the client points at a closed port and Google is scripted.
class OnboardingAccountStepTest : public ::testing::Test {
protected:
  // The application comes first because Qt allows no widget before it exists. The three raw
  // pointers borrow from shell, which keeps ownership, and auth is built last because it takes a
  // reference to client.
  void SetUp() override {
    test::accountViewsApp();
    shell = std::make_unique<orv::testing::TestAppState>(clock, "orv-account-step");
    settings = shell->settings.get();
    cache = shell->cache.get();
    state = shell->state.get();
    client = std::make_unique<APIClient>(APIClient::Configuration{"http://127.0.0.1:9", {}, {}},
                                         keychain, pool, clock);
    auth = std::make_unique<AuthService>(*client);
  }
  // Users go before what they use: the screen works on the model, and the model was configured
  // with references into shell. The raw pointers into shell dangle from here on. The client and
  // auth go later, with the fixture's own members.
  void TearDown() override {
    screen.reset();
    model.reset();
    shell.reset();
  }

  // Returns a shown screen on a newly configured model. In a replay the screen also gets an exit
  // callback; otherwise that argument is an empty function.
  Screen& make(bool replay = false, std::optional<std::string> replayEmail = std::nullopt) {
    model = std::make_shared<Model>();
    model->isReplay = replay;
    // One manual clock fills all three clock arguments, so a test steers every timed part of the
    // model from one place.
    model->configure(
        *state, Model::Services{*auth, *client, keychain, *cache, *settings, clock, clock, clock,
                                [] { return true; },
                                [this](std::function<void(Outcome<AuthResponse>)> done) {
                                  // Each start is counted, but an answer is given only when
                                  // googleFails is set, and then inside the call itself. Without
                                  // it the request stays pending, which is how a test can observe
                                  // the loading state.
                                  ++googleStarts;
                                  if (googleFails)
                                    done(Outcome<AuthResponse>::failure(std::make_exception_ptr(
                                        SocialAuthError(SocialAuthError::Kind::invalidURL))));
                                }});
    model->replayEmail = replayEmail;
    // Tests start from an empty name, whatever configure() may have put there.
    model->firstName.set("");
    // The explicit std::function<void()>() gives both arms of the conditional a common type, since
    // a lambda and nothing have none.
    screen = std::make_unique<Screen>(
        model, [this] { ++backs; }, replay ? [this] { ++exits; } : std::function<void()>(), nullptr,
        &clock);
    // The size is fixed before the screen is shown and the events are run, so tests that measure
    // widgets see a finished layout of known width.
    screen->resize(1200, 800);
    screen->show();
    QApplication::processEvents();
    return *screen;
  }
  // Searches all descendants, hidden ones included. The result is null when the name is unknown or
  // the widget is not a T.
  template <class T> T* find(const char* name) { return screen->findChild<T*>(name); }
  // Goes straight to the screen, whichever widget has the focus, and has been handled by the time
  // the call returns.
  void press(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(screen.get(), &event);
  }

  // Declaration order matters: members are destroyed in reverse, so auth goes before client, and
  // client before the pool, keychain and clock it was given. The keychain likewise follows the
  // store it refers to.
  ManualClock clock;
  std::unique_ptr<orv::testing::TestAppState> shell;
  // Borrowed from shell and valid only between SetUp() and TearDown().
  SettingsStore* settings = nullptr;
  NotesCacheManager* cache = nullptr;
  AppState* state = nullptr;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{1};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<AuthService> auth;
  std::shared_ptr<Model> model;
  std::unique_ptr<Screen> screen;
  int backs = 0, exits = 0, googleStarts = 0;
  // Read when Google is started, not when the screen is made, so a test may set it at any time
  // before the start.
  bool googleFails = false;
};

} // namespace

// An installation without a Google client: the button says so from the start and starts
// nothing, whatever the name.
TEST_F(OnboardingAccountStepTest, WithoutAGoogleClientTheButtonSaysSoAndIsNotOffered) {
  auto& s = make();
  // Configures the model a second time, now with a last callback that answers false. make() leaves
  // that callback out, and there the button is offered.
  model->configure(*state, Model::Services{*auth, *client, keychain, *cache, *settings, clock,
                                           clock, clock, [] { return true; },
                                           [this](std::function<void(Outcome<AuthResponse>)>) {
                                             ++googleStarts;
                                           },
                                           [] { return false; }});
  for (auto mode : {Model::Mode::signUp, Model::Mode::signIn}) {
    model->setMode(mode);
    // With a Google client this name would give "Continue as root" and the letter R in sign-up
    // mode; here the title and the G must not change.
    model->firstName.set("root");
    EXPECT_EQ(s.googleTitle(), Screen::notSetUpGoogleTitle);
    EXPECT_EQ(s.avatarLetter(), "G");
    auto* google = find<SignupGoogleButton>("google");
    ASSERT_NE(google, nullptr);
    EXPECT_FALSE(google->isEnabled());
    // Said whole: the title and the line under it fit the card.
    EXPECT_EQ(google->subtitle(), Screen::notSetUpGoogleSubtitle);
    EXPECT_GT(google->width(), 0);
    EXPECT_TRUE(google->textFits()) << google->width();
    // click() on a disabled button does nothing in Qt, so the counter must stay at zero.
    google->click();
    EXPECT_EQ(googleStarts, 0);
  }
}

// The name is trimmed and inner runs of white space become one space, so "  sam \t lee " is shown
// as "sam lee". The avatar is the first letter of that in upper case, also outside ASCII, and G
// when there is no name. Only sign-up puts the name into the Google title; sign-in keeps it to the
// heading.
TEST_F(OnboardingAccountStepTest, TitlesFollowTheModeAndTheCleanedName) {
  auto& s = make();
  struct Row {
    Model::Mode mode;
    std::string name;
    QString heading, google, avatar, submit;
  } rows[] = {
      {Model::Mode::signUp, "", "One last thing.", "Continue with Google", "G", "Create account"},
      {Model::Mode::signUp, "  sam \t lee ", "One last thing, sam lee.", "Continue as sam lee", "S",
       "Create account"},
      {Model::Mode::signIn, "", "Welcome back.", "Sign in with Google", "G", "Sign in"},
      {Model::Mode::signIn, "\xC3\xA9mile", "Welcome back, \xC3\xA9mile.", "Sign in with Google",
       "\xC3\x89", "Sign in"},
  };
  for (const auto& r : rows) {
    model->setMode(r.mode);
    model->firstName.set(r.name);
    EXPECT_EQ(s.headingTitle(), r.heading);
    EXPECT_EQ(s.googleTitle(), r.google) << r.name;
    EXPECT_EQ(s.avatarLetter(), r.avatar) << r.name;
    EXPECT_EQ(s.submitTitle(), r.submit);
    EXPECT_EQ(find<QLabel>("heading")->text(), r.heading); // redrawn on every change
  }
}

// Sign-up wants a complete address and a password that passes the rules: "Passw0rd" with 8
// characters and a digit is accepted, one character less is not. Sign-in only asks that the
// password is not empty, so a single space will do. A running submission blocks both.
TEST_F(OnboardingAccountStepTest, CanSubmitByModeInputAndBusyState) {
  auto& s = make();
  struct Row {
    Model::Mode mode;
    std::string email, password;
    bool busy, can;
  } rows[] = {
      {Model::Mode::signUp, "sam@example.com", "Passw0rd", false, true},
      {Model::Mode::signUp, "sam@example.com", "Passw0r", false, false},   // 7 characters
      {Model::Mode::signUp, "sam@example.com", "Passwordx", false, false}, // no digit
      {Model::Mode::signUp, "sam@example", "Passw0rd", false, false},
      {Model::Mode::signIn, "sam@example.com", " ", false, true}, // taken as typed
      {Model::Mode::signIn, "sam@example.com", "", false, false},
      {Model::Mode::signIn, "sam@example.com", "x", true, false},
  };
  auto* submit = find<SignupSubmitButton>("submit");
  for (const auto& r : rows) {
    // The busy flag is cleared first and set last, so that the mode and texts of a row go in while
    // the model is idle, even after a busy row.
    model->isSubmitting.set(false);
    model->setMode(r.mode);
    model->email.set(r.email);
    model->password.set(r.password);
    model->isSubmitting.set(r.busy);
    EXPECT_EQ(s.canSubmit(), r.can) << r.email << " / " << r.password;
    EXPECT_EQ(submit->isEnabled(), r.can);
    EXPECT_EQ(submit->hasInactiveLook(), !r.can && !r.busy); // busy keeps the accent capsule
  }
}

// In a replay both actions go to the exit callback and never reach the model. That is why exits
// counts 2 while no Google start is counted and the legal box stays unticked. Submitting is
// possible with empty boxes, since nothing is sent.
TEST_F(OnboardingAccountStepTest, AReplayCreatesNothingAndNamesWhoIsSignedIn) {
  auto& s = make(true);
  EXPECT_EQ(s.replayNotice(), "Replaying onboarding while signed in as you. Nothing here creates "
                              "an account.");
  EXPECT_TRUE(s.canSubmit());
  EXPECT_EQ(s.googleTitle(), "Finish replay");
  EXPECT_EQ(s.submitTitle(), "Finish replay");
  EXPECT_FALSE(find<SignupSubmitButton>("submit")->showsArrow());
  EXPECT_TRUE(find<QWidget>("rowModeLink")->isHidden());
  EXPECT_FALSE(find<QWidget>("email")->isEnabled());
  s.googleAction();
  s.submit();
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(googleStarts, 0);
  EXPECT_FALSE(model->hasAgreedToLegal.get());
  // The notice is worked out from the address at the time of the call, and says "you" when there
  // is none.
  model->replayEmail = "ann@example.com";
  EXPECT_TRUE(s.replayNotice().contains("signed in as ann@example.com."));
}

// Pressing either button counts as agreeing, so the box has to be ticked before the model runs its
// own checks. Google is never answered here, which keeps its button loading and disabled after the
// call.
TEST_F(OnboardingAccountStepTest, TheButtonsTickTheLegalBoxBeforeCallingTheModel) {
  auto& s = make();
  s.googleAction();
  EXPECT_EQ(googleStarts, 1);
  EXPECT_TRUE(model->hasAgreedToLegal.get());
  EXPECT_EQ(model->errorMessage.get(), "");
  EXPECT_TRUE(settings->contains("legalConsentAcceptedAt"));
  EXPECT_TRUE(find<SignupGoogleButton>("google")->isLoading());
  EXPECT_FALSE(find<QWidget>("google")->isEnabled());

  // Ends the loading state left by the first half. The box is then unticked by hand, so that
  // finding it ticked again can only be the work of submit().
  model->resetToForm();
  model->hasAgreedToLegal.set(false);
  // Without a dot after the @ the button would be disabled; calling submit() directly goes past
  // that and reaches the model's check.
  model->email.set("sam@example");
  s.submit(); // the model still checks what the button does not
  EXPECT_TRUE(model->hasAgreedToLegal.get());
  EXPECT_EQ(model->errorMessage.get(), Model::checkEmailText);
}

// While a submission runs, Escape is ignored and the back button is disabled, so neither way
// leaves the step. The same key works again as soon as the flag drops.
TEST_F(OnboardingAccountStepTest, EscapeRunsBackOnlyWhenIdle) {
  make();
  model->isSubmitting.set(true);
  press(Qt::Key_Escape);
  EXPECT_EQ(backs, 0);
  EXPECT_FALSE(find<QWidget>("back")->isEnabled());
  model->isSubmitting.set(false);
  press(Qt::Key_Escape);
  EXPECT_EQ(backs, 1);
}

// Focus moves in two ways. Revealing the form only schedules a move to the e-mail box, which
// happens when the clock has advanced by focusDelaySeconds; going from one box to the next with
// fieldSubmitted() takes effect at once.
TEST_F(OnboardingAccountStepTest, TheFocusChainAndItsDelayedFirstStep) {
  auto& s = make();
  s.revealEmailForm();
  EXPECT_TRUE(s.showsEmail());
  EXPECT_FALSE(find<QWidget>("emailForm")->isHidden());
  // focus() is an optional: empty means that none of the form's boxes is the current one.
  EXPECT_FALSE(s.focus());
  clock.advanceSeconds(Screen::focusDelaySeconds);
  EXPECT_EQ(s.focus(), Screen::Field::email);
  s.fieldSubmitted(Screen::Field::email);
  EXPECT_EQ(s.focus(), Screen::Field::password);
  model->email.set("sam@example.com");
  // Five characters and no digit fail the sign-up rules, so Return in the password box must
  // neither start a submission nor show an error.
  model->password.set("short");
  s.fieldSubmitted(Screen::Field::password); // cannot submit: nothing happens
  EXPECT_FALSE(model->isSubmitting.get());
  EXPECT_EQ(model->errorMessage.get(), "");

  // Hiding the form clears the focus immediately, unlike the delayed move that follows revealing
  // it.
  s.hideEmailForm();
  EXPECT_FALSE(s.focus());
  s.revealEmailForm();
  s.hideEmailForm(); // the scheduled move is never cancelled
  clock.advanceSeconds(Screen::focusDelaySeconds);
  EXPECT_EQ(s.focus(), Screen::Field::email);

  s.switchMode(false);
  EXPECT_EQ(model->mode.get(), Model::Mode::signIn);
  s.setFocus();
  s.revealEmailForm();
  // Puts the focus on the password box first, so the move back is a visible change. The clock is
  // not advanced after the reveal, so the scheduled move cannot be what brings the focus to the
  // e-mail box below.
  s.fieldSubmitted(Screen::Field::email);
  s.switchMode(true); // the form's own mode link moves to the e-mail box
  EXPECT_EQ(s.focus(), Screen::Field::email);
}

TEST_F(OnboardingAccountStepTest, AClickBesideTheBoxesKeepsTypingInTheFocusedBox) {
  auto& s = make();
  // Qt reports keyboard focus only inside the active window, and the hasFocus() checks below
  // depend on it.
  s.activateWindow();
  s.revealEmailForm();
  clock.advanceSeconds(Screen::focusDelaySeconds);
  // Moves on to the password box, so that the test does not pass merely because the focus fell
  // back to the first box.
  s.fieldSubmitted(Screen::Field::email);
  auto* password = find<SignupInputBox>("password");
  ASSERT_TRUE(password->isFocused());
  // The submit button is disabled (nothing typed): a click there lands on the screen.
  auto* submit = find<SignupSubmitButton>("submit");
  ASSERT_FALSE(submit->isEnabled());
  QTest::mouseClick(submit, Qt::LeftButton);
  s.setFocus(Qt::MouseFocusReason); // where the click's focus goes on a real display
  QApplication::processEvents();
  // The focus was set by hand above, which skips Qt's own search up the parents for a widget that
  // accepts click focus. This walk shows that the search would end at the screen and not at a
  // container on the way.
  for (QWidget* w = submit->parentWidget(); w && w != &s; w = w->parentWidget())
    EXPECT_FALSE(w->focusPolicy() & Qt::ClickFocus) << "nothing between takes the click's focus";
  EXPECT_EQ(s.focus(), Screen::Field::password);
  EXPECT_TRUE(password->isFocused());
  EXPECT_TRUE(password->lineEdit()->hasFocus()) << "the box that looks focused takes the keys";
  // Tabbing away takes the outline with the focus.
  find<QWidget>("submit")->parentWidget()->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_FALSE(password->lineEdit()->hasFocus());
  EXPECT_FALSE(password->isFocused());
}

// The model has one error message, but where it appears depends on what caused it: a Google
// failure shows under the Google button and leaves the form's own error line hidden.
TEST_F(OnboardingAccountStepTest, GooglesFailureShowsUnderItsButtonAndTypingClearsIt) {
  googleFails = true;
  auto& s = make();
  s.revealEmailForm();
  s.googleAction();
  // Runs whatever the failed answer queued on the clock; only then are the message and the labels
  // compared.
  clock.runPending();
  QApplication::processEvents();
  EXPECT_EQ(model->errorMessage.get(), "Could not build authorization URL");
  EXPECT_FALSE(find<QLabel>("googleError")->isHidden());
  EXPECT_TRUE(find<QWidget>("formError")->isHidden()) << "the e-mail form has no error of its own";
  EXPECT_FALSE(model->isGoogleLoading.get());
  // Real key events are needed here: they cover the whole path from the line edit to the model's
  // e-mail, and it is typing that removes the old error.
  QTest::keyClicks(find<SignupInputBox>("email")->lineEdit(), "s");
  EXPECT_EQ(model->errorMessage.get(), "");
  EXPECT_TRUE(find<QWidget>("googleError")->isHidden());
  EXPECT_EQ(model->email.get(), "s");
}

// A show after a hide puts the model back to the form phase and drops the error and the loading
// flag, so nothing from an earlier visit is left on screen.
TEST_F(OnboardingAccountStepTest, ComingIntoViewAgainShowsTheFormAfresh) {
  auto& s = make();
  EXPECT_TRUE(s.appeared());
  model->isGoogleLoading.set(true);
  model->setSuccessTitle("Sam");
  EXPECT_FALSE(find<SignupSuccessView>("successView")->isHidden());
  EXPECT_TRUE(find<QWidget>("column")->isHidden());
  // The hidden column keeps its room in the layout, so the rest does not shift when the success
  // view takes over.
  EXPECT_TRUE(find<QWidget>("column")->sizePolicy().retainSizeWhenHidden());
  EXPECT_TRUE(find<QWidget>("back")->isHidden());
  model->errorMessage.set("boom");
  s.hide();
  s.show();
  EXPECT_EQ(model->phase.get(), Model::Phase::form());
  EXPECT_EQ(model->errorMessage.get(), "");
  EXPECT_FALSE(model->isGoogleLoading.get());
  EXPECT_TRUE(find<SignupSuccessView>("successView")->isHidden());
  EXPECT_FALSE(find<QWidget>("column")->isHidden());
}

// "...agree to the Terms of Use and Privacy Policy." ends in a full stop set against the link.
TEST_F(OnboardingAccountStepTest, TheLegalLinesFullStopFollowsThePrivacyLinkWithoutAGap) {
  make();
  auto* line = find<QWidget>("legalLine");
  auto* privacy = find<QPushButton>("privacyLink");
  auto* stop = find<QLabel>("legalFullStop");
  ASSERT_TRUE(line && privacy && stop);
  // Positions mean something only once the line has been laid out on a visible screen.
  ASSERT_TRUE(line->isVisible());
  const QFontMetrics link(privacy->font());
  // The button's text is centred, so it ends at half the sum of the button's and the text's width.
  // A button 100 wide with 90 of text has margins of 5 and its text ends at 95, which is (100 +
  // 90) / 2. Both positions are mapped into the line so that they can be subtracted.
  const int textEnd = privacy->mapTo(line, QPoint(0, 0)).x() +
                      (privacy->width() + link.horizontalAdvance(privacy->text())) / 2;
  const int stopStart = stop->mapTo(line, QPoint(0, 0)).x();
  EXPECT_LE(stopStart - textEnd, 1) << "a space before the full stop";
  EXPECT_GE(stopStart - textEnd, -1);
}

// However a sheet goes away, the screen must forget it, or legal() would still name a document
// that is no longer open. The close button and reject() take different paths to that, so each is
// followed by opening another sheet.
TEST_F(OnboardingAccountStepTest, LegalSheetsOpenCloseAndOpenAgain) {
  auto& s = make();
  s.showLegal(SignupLegalDocument::terms);
  ASSERT_TRUE(s.legalSheet());
  EXPECT_EQ(s.legalSheet()->document().title, "Terms of Use");
  s.legalSheet()->closeTapped(); // its own close button, with the screen's onClose
  EXPECT_FALSE(s.legal());
  EXPECT_FALSE(s.legalSheet());

  s.showLegal(SignupLegalDocument::privacy);
  ASSERT_TRUE(s.legalSheet());
  EXPECT_EQ(s.legalSheet()->document().title, "Privacy Policy");
  s.legalSheet()->reject(); // dismissed some other way
  EXPECT_FALSE(s.legal());
  s.showLegal(SignupLegalDocument::terms);
  EXPECT_EQ(s.legal(), SignupLegalDocument::terms);
}

TEST_F(OnboardingAccountStepTest, ASheetShowsItsDocumentAndClosesThroughOnCloseOnlyWhenGiven) {
  // Filled by position: title, version, effective date, date of the last update, two empty lists
  // and no footer.
  LegalDocument document{"Doc", "9.9", "1 May 2026", "2 May 2026", {}, {}, std::nullopt};
  document.sections = {{"1. Empty", {}},
                       {"2. Some", {LegalItem::bullet("b"), LegalItem::note("n")}}};
  // Keeps the order in which Qt lists the children, which the checks on the first two entries rely
  // on.
  auto texts = [](QWidget& root) {
    std::vector<LegalText*> out;
    for (auto* t : root.findChildren<LegalText*>())
      out.push_back(t);
    return out;
  };
  {
    // The first sheet lives in its own block, so it is gone before the footer is added to the
    // document.
    LegalDocumentSheet sheet(document, {});
    EXPECT_EQ(sheet.size(), QSize(560, 600));
    EXPECT_EQ(sheet.findChild<QLabel*>("lastUpdated")->text(), "Last updated: 2 May 2026");
    auto* content = sheet.body()->widget();
    auto all = texts(*content);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0]->text(), "Version 9.9"); // then straight to the cards: no intro
    EXPECT_EQ(all[1]->text(), "Effective date: 1 May 2026");
    // A section without items still gets its card: two sections, two views.
    EXPECT_EQ(content->findChildren<LegalSectionView*>().size(), 2u);
    // Without a footer the column ends with the last card.
    auto* column = static_cast<QBoxLayout*>(content->layout());
    // Counting from the end, index count() - 2 steps over one trailing layout item that is not
    // content.
    EXPECT_TRUE(qobject_cast<LegalSectionView*>(column->itemAt(column->count() - 2)->widget()));
    sheet.show();
    sheet.closeTapped(); // no onClose: the sheet dismisses itself
    EXPECT_FALSE(sheet.isVisible());
  }
  // With a footer the same position in the column must hold a text and no longer a card.
  document.footer = "The end.";
  int closes = 0;
  LegalDocumentSheet sheet(document, [&] { ++closes; });
  auto* column = static_cast<QBoxLayout*>(sheet.body()->widget()->layout());
  auto* last = qobject_cast<LegalText*>(column->itemAt(column->count() - 2)->widget());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->text(), "The end.");
  EXPECT_EQ(last->style(), LegalTextStyle::strong);
  sheet.show();
  sheet.closeTapped();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(sheet.isVisible()); // the presenter closes it
}
