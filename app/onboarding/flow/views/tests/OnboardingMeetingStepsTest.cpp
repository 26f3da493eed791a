// The two meeting steps' pages: the mode toggle and the cards in order with their texts, each
// card one element that is neither selected nor a button, a long detail wrapping inside its
// card; the real container on both steps, where the toggle changes only the stage, and its
// pictures under a private X server (kept in the test pictures' folder under "meeting-steps").
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/OnboardingCard.h"
#include "app/onboarding/flow/views/OnboardingMeetingPages.h"
#include "app/onboarding/flow/views/OnboardingPageKit.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/views/OnboardingMeetingModeToggle.h"
#include "app/testkit/XvfbSession.h"
#include "base/tests/PictureFolder.h"

#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"
#include "app/onboarding/scenes/views/OnboardingMeetingAfterScene.h"
#include "app/onboarding/scenes/views/OnboardingMeetingScene.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>

#include <memory>

namespace orv {
namespace {

class OnboardingMeetingSteps : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }

  static QStringList drawnTexts(QWidget& widget) {
    testing::RecordingPaintDevice device(widget.width(), widget.height());
    widget.render(&device);
    return device.visibleTexts();
  }
  // The page's cards from top to bottom.
  static QList<OnboardingCard*> cardsOf(QWidget& page) {
    QList<OnboardingCard*> cards = page.findChildren<OnboardingCard*>();
    std::sort(cards.begin(), cards.end(),
              [](OnboardingCard* a, OnboardingCard* b) { return a->y() < b->y(); });
    return cards;
  }
  OnboardingMeetingSteps() {
    ReduceMotion::setReader([] { return false; });
    settings_ = std::make_unique<SettingsStore>(
        std::filesystem::path(folder_.path().toStdString()) / "settings.json");
    screens_.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
  }
  ~OnboardingMeetingSteps() override { container_.reset(); }

  // Moves the manual clock past every transition and waits until their effects are gone, so
  // that the views draw their texts directly again.
  void settle(QWidget& root) {
    clock_.advanceSeconds(2);
    testing::XvfbSession::waitFor([&] {
      if (root.graphicsEffect())
        return false;
      for (QWidget* child : root.findChildren<QWidget*>())
        if (child->graphicsEffect())
          return false;
      return true;
    });
    QApplication::processEvents();
  }
  OnboardingContainerView& container(OnboardingStep step) {
    OnboardingContainerView::Environment env{*settings_,     screens_,   audio_,
                                             accessibility_, workspace_, clock_,
                                             clock_,         worker_,    [] { return true; }};
    container_ = std::make_unique<OnboardingContainerView>(
        env, nullptr, [] {}, false, std::function<void()>{});
    container_->resize(1440, 900);
    container_->show();
    QApplication::processEvents();
    container_->model().jumpToStep(static_cast<int>(step));
    settle(*container_);
    return *container_;
  }
  // Moves the manual clock to `seconds` after `start` (never back).
  void at(TimePoint start, double seconds) {
    const TimePoint to =
        start + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    ASSERT_GE(to, clock_.now());
    clock_.advance(to - clock_.now());
  }
  // Keeps a picture of the whole container and checks it is not blank and that `texts` are
  // among the texts drawn on it.
  void shoot(OnboardingContainerView& view, const std::string& name, const QStringList& texts) {
    QApplication::processEvents();
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto folder = orv::testing::pictureFolder("meeting-steps");
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3)
        colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << name << " is blank";
    const QStringList drawn = drawnTexts(view);
    const QString joined = drawn.join(" ");
    for (const QString& text : texts)
      EXPECT_TRUE(drawn.contains(text) || joined.contains(text))
          << name << ": " << text.toStdString();
  }

  ManualClock clock_;
  QTemporaryDir folder_;
  std::unique_ptr<SettingsStore> settings_;
  ScriptedScreens screens_;
  ScriptedAudioSystem audio_;
  ScriptedAccessibility accessibility_;
  ScriptedWorkspace workspace_;
  ManualClock worker_;
  std::unique_ptr<OnboardingContainerView> container_;

  static std::unique_ptr<QWidget> shown(QWidget* page, int width) {
    std::unique_ptr<QWidget> owned(page);
    owned->resize(width, owned->heightForWidth(width) > 0 ? owned->heightForWidth(width)
                                                          : owned->sizeHint().height());
    owned->show();
    QApplication::processEvents();
    return owned;
  }
};

TEST_F(OnboardingMeetingSteps, PagesHoldTheirCardsInOrder) {
  QTemporaryDir keysFolder;
  SettingsStore keySettings(std::filesystem::path(keysFolder.path().toStdString()) / "keys.json");
  keySettings.set("hotkeyFnKey", std::string("XF86Fn"));
  OnboardingMeetingMode mode = OnboardingMeetingMode::inRoom;
  struct Expected {
    const char* title;
    const char* detail;
  };
  const std::vector<std::pair<std::function<QWidget*()>, std::vector<Expected>>> pages = {
      {[&] {
         return OnboardingMeetingPages::meetingPage(Binding<OnboardingMeetingMode>::to(mode),
                                                    HotkeyNames(keySettings));
       },
       {{"Video calls", "When a Zoom or Meet call starts, click Record."},
        {"In the room", "Press Fn and M to start. Press them again to stop."}}},
      {[] { return OnboardingMeetingPages::afterPage(); },
       {{"While it records", "Hover over the top centre of the screen to read along."},
        {"When you stop", "A summary, the to-dos, and prompts ready for Claude."}}},
  };
  for (const auto& [make, expected] : pages) {
    auto page = shown(make(), 420);
    const QList<OnboardingCard*> cards = cardsOf(*page);
    ASSERT_EQ(cards.size(), qsizetype(expected.size()));
    const QStringList drawn = drawnTexts(*page);
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].title);
      OnboardingCard* card = cards[int(i)];
      EXPECT_FALSE(card->isSelected());
      EXPECT_FALSE(qobject_cast<QAbstractButton*>(card));
      EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
      EXPECT_EQ(card->accessibleName(),
                QString(expected[i].title) + ", " + QString(expected[i].detail));
      EXPECT_TRUE(drawn.contains(expected[i].title));
      EXPECT_TRUE(drawn.contains(expected[i].detail));
      // Read as one element: nothing inside speaks on its own.
      QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(card);
      ASSERT_TRUE(whole);
      for (int c = 0; c < whole->childCount(); ++c)
        if (QAccessibleInterface* child = whole->child(c))
          EXPECT_TRUE(child->state().invisible);
    }
    auto* toggle = OnboardingMeetingPages::modeToggle(page.get());
    if (expected[0].title == std::string("Video calls")) {
      // The toggle comes first, at its own width, 4 more above the first card; it shows the
      // bound mode and writes it back.
      ASSERT_TRUE(toggle);
      const QRect toggleFrame(toggle->mapTo(page.get(), QPoint(0, 0)), toggle->size());
      EXPECT_EQ(toggleFrame.topLeft(), QPoint(0, 0));
      EXPECT_EQ(toggle->size(), toggle->sizeHint());
      EXPECT_EQ(cards[0]->y(), toggleFrame.bottom() + 1 + 4 + 10);
      EXPECT_EQ(toggle->mode(), OnboardingMeetingMode::inRoom);
      toggle->segment(OnboardingMeetingMode::call)->click();
      EXPECT_EQ(mode, OnboardingMeetingMode::call);
      EXPECT_TRUE(drawn.join(" ").contains(OnboardingMeetingPages::pageNote));
      // The note closes the page, below both cards, and the items stand 10 apart.
      auto notes = page->findChildren<QLabel*>();
      auto note = std::find_if(notes.begin(), notes.end(), [](QLabel* l) {
        return l->text() == OnboardingMeetingPages::pageNote;
      });
      ASSERT_NE(note, notes.end());
      EXPECT_EQ((*note)->y(), cards[1]->geometry().bottom() + 1 + 10);
      EXPECT_EQ(cards[1]->y(), cards[0]->geometry().bottom() + 1 + 10);
    } else {
      EXPECT_FALSE(toggle);
      EXPECT_FALSE(drawn.join(" ").contains("red dot"));
    }
  }
}

TEST_F(OnboardingMeetingSteps, ALongDetailWrapsInsideItsCard) {
  const QString detail = "A summary, the to-dos, and prompts ready for Claude, with every "
                         "decision, every date and every name that was said along the way.";
  auto card = shown(OnboardingPageKit::infoCard("eye.fill", "While it records", detail), 220);
  QLabel* label = nullptr;
  for (QLabel* l : card->findChildren<QLabel*>())
    if (l->text() == detail)
      label = l;
  ASSERT_TRUE(label);
  const int oneLine = label->fontMetrics().height();
  EXPECT_GT(label->height(), 2 * oneLine) << "wrapped onto several lines";
  EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "not cut off";
  const QRect inCard(label->mapTo(card.get(), QPoint(0, 0)), label->size());
  EXPECT_TRUE(QRect(QPoint(0, 0), card->size()).contains(inCard));
  EXPECT_LE(inCard.right(), card->width() - 14) << "inside the card's padding";
}

// Flipping the toggle on the meeting step replaces the recording scene's stage (the other story
// from 0 s) and leaves the page and its cards as they are; the choice outlives the step.
TEST_F(OnboardingMeetingSteps, TheToggleChangesTheStageNotTheCards) {
  auto& view = container(OnboardingStep::meeting);
  auto* scene = qobject_cast<OnboardingMeetingScene*>(view.stage());
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->mode(), OnboardingMeetingMode::call);
  QWidget* page = view.page();
  auto* toggle = OnboardingMeetingPages::modeToggle(page);
  ASSERT_TRUE(toggle);
  const QList<OnboardingCard*> cards = cardsOf(*page);
  ASSERT_EQ(cards.size(), 2);
  const QStringList names = {cards[0]->accessibleName(), cards[1]->accessibleName()};
  for (auto [mode, app] : {std::pair{OnboardingMeetingMode::inRoom, "Files"},
                           {OnboardingMeetingMode::call, "Google Chrome"},
                           {OnboardingMeetingMode::inRoom, "Files"}}) {
    SCOPED_TRACE(app);
    clock_.advanceSeconds(5);
    const TimePoint before = *scene->stage()->start();
    toggle->segment(mode)->click();
    QApplication::processEvents();
    EXPECT_EQ(view.model().meetingMode(), mode);
    EXPECT_EQ(view.stage(), scene) << "the same scene, a new stage in it";
    EXPECT_EQ(scene->mode(), mode);
    ASSERT_TRUE(scene->stage()->start());
    EXPECT_NE(*scene->stage()->start(), before);
    EXPECT_EQ(*scene->stage()->start(), clock_.now());
    EXPECT_EQ(scene->stage()->sceneTime(), 0);
    EXPECT_EQ(scene->stage()->appName(), app);
    EXPECT_TRUE(toggle->segment(mode)->isChecked());
    EXPECT_EQ(view.page(), page);
    EXPECT_EQ(cardsOf(*page), cards);
    EXPECT_EQ(QStringList({cards[0]->accessibleName(), cards[1]->accessibleName()}), names);
  }
  // On to the after step and back: the page and the stage show the mode chosen last.
  view.model().goToNextStep();
  settle(view);
  EXPECT_TRUE(qobject_cast<OnboardingMeetingAfterScene*>(view.stage()));
  view.model().goToPreviousStep();
  settle(view);
  auto* again = qobject_cast<OnboardingMeetingScene*>(view.stage());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->mode(), OnboardingMeetingMode::inRoom);
  EXPECT_TRUE(OnboardingMeetingPages::modeToggle(view.page())
                  ->segment(OnboardingMeetingMode::inRoom)
                  ->isChecked());
}

// The real container on the meeting step in both modes and on the after step at four moments,
// as pictures with the page's and the scene's texts of that moment.
TEST_F(OnboardingMeetingSteps, ContainerPicturesUnderXvfb) {
  auto& view = container(OnboardingStep::meeting);
  auto* scene = qobject_cast<OnboardingMeetingScene*>(view.stage());
  ASSERT_TRUE(scene);
  at(*scene->stage()->start(), 2); // the call story: the card asks
  shoot(view, "meeting-call",
        {"Video calls", "When a Zoom or Meet call starts, click Record.", "In the room",
         "Meet or Zoom", "Record this meeting?", "Start recording", "Record?"});
  OnboardingMeetingPages::modeToggle(view.page())->segment(OnboardingMeetingMode::inRoom)->click();
  QApplication::processEvents();
  // The room story: the island turns on at 1.7 s and opens over the next frames; then it
  // records, Jo speaking.
  at(*scene->stage()->start(), 2.8);
  view.grab();
  at(*scene->stage()->start(), 3.3);
  shoot(view, "meeting-room",
        {"Video calls", "In the room", "Press Right Ctrl and M to start. Press them again to stop.",
         "Sam", "Jo", "You", "00:01"});

  view.model().goToNextStep();
  settle(view);
  auto* after = qobject_cast<OnboardingMeetingAfterScene*>(view.stage());
  ASSERT_TRUE(after);
  const TimePoint start = *after->stage()->start();
  const QStringList cards = {"While it records",
                             "Hover over the top centre of the screen to read along.",
                             "When you stop"};
  const std::vector<std::pair<double, QStringList>> moments = {
      {1.5, {"Recording meeting", "Stop meeting", "12:05"}},
      {5, {"Analysing your meeting", "Naming who spoke", "3 of 5"}},
      {8, {"Site walkthrough, 14 Rata Street", "Copy"}},
      {14, {"Site walkthrough, 14 Rata Street", "Copied"}},
  };
  for (const auto& [seconds, texts] : moments) {
    at(start, 19 + seconds); // the second loop: the settling already took two seconds
    EXPECT_NEAR(after->stage()->sceneTime(), seconds, 1e-6);
    shoot(view, "after-" + std::to_string(int(seconds * 10)), cards + texts);
  }
}

} // namespace
} // namespace orv
