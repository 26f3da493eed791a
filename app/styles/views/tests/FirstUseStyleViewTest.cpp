// The first-use card drawn offscreen: still pictures of the ask stage, the read stage with its
// chips and a refused paste's message, each checked for the black card and its white text, and
// the buttons answering through the model.
#include "app/styles/views/FirstUseStyleView.h"
#include "app/styles/FirstUseStyleModel.h"
#include "app/styles/views/FirstUseAskContent.h"
#include "app/styles/views/FirstUseButton.h"
#include "app/styles/views/FirstUseCardHeader.h"
#include "app/styles/views/FirstUseReadContent.h"
#include "app/styles/views/FirstUseStyleWindow.h"
#include "base/tests/PictureFolder.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace orv::first_use_view_test {
namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static; locals would be gone when this returns. The application is made only when the process
// has none, and it is never deleted, so the tests that follow share it.
void ensureApp() {
  static int argc = 1;
  static char name[] = "first-use-view-test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance())
    new QApplication(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans"));
}

class FirstUseStyleViewTest : public ::testing::Test {
protected:
  // The model is filled before the view is built on it, and isOpen is set last, so the view starts
  // from a closed card with a known notch and then opens at its final size.
  void SetUp() override {
    ensureApp();
    FirstUseAsk ask;
    ask.context = {"Slack", std::string("com.tinyspeck.slackmacgap"), std::nullopt};
    ask.askKey = "com.tinyspeck.slackmacgap";
    ask.ids = {ask.askKey};
    ask.name = "Slack";
    ask.kind = FirstUseStyle::PasteKind::message;
    model.load(ask, "Sam");
    model.notch.set({185, 32});
    // With motion reduced the card reaches its end state at once. The tests count on that: they
    // read visibility, cardRect() and openness() right after a change, with no wait for an
    // animation.
    model.reduceMotion.set(true);
    model.onFinish = [this](const FirstUseOutcome& outcome) { outcomes.push_back(outcome); };
    view = std::make_unique<FirstUseStyleView>(model);
    // 332 is 300 points plus the notch height of 32, and 560 leaves 30 clear points on each side
    // of the 500-point card.
    view->resize(560, 332);
    model.isOpen.set(true);
  }

  // Saves the picture and checks it is no blank: the card is black at its top centre, its
  // corners and the margins clear, and there is white text on it.
  QImage shoot(const std::string& name) {
    // Pending events run first, so that a change made by the click just before is laid out when
    // the view is grabbed.
    QApplication::processEvents();
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto folder = orv::testing::pictureFolder("first-use-snapshots");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(
        image.save(QString::fromStdString((folder / ("first-use-" + name + ".png")).string())));
    // x 280 is the middle of the 560-point view, and y 20 lies in the 32-point notch band above
    // the content, which starts at y 42, so no text or button can cover this point.
    EXPECT_EQ(image.pixel(280, 20), qRgb(0, 0, 0)) << name;
    // This point is outside the card both ways: x 2 is left of its edge at 30, and y 330 is below
    // its bottom at 268. Both checks use image pixels, which equal widget points only at a device
    // pixel ratio of 1.
    EXPECT_EQ(qAlpha(image.pixel(2, image.height() - 2)), 0) << name;
    int light = 0;
    // A pixel counts as text when it is both light and nearly opaque, so the black card and the
    // clear margins add nothing. The limit of 200 pixels is small beside the 185,920 of the whole
    // picture.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) > 200 && qAlpha(image.pixel(x, y)) > 200)
          ++light;
    EXPECT_GT(light, 200) << name << ": no text drawn";
    return image;
  }

  // Titles come in the order of buttons(), and the tests compare them in that order. They also
  // click by index, so reordering the presets changes which outcome a click gives.
  std::vector<std::string> buttonTitles() const {
    std::vector<std::string> titles;
    for (auto* button : view->askContent()->buttons())
      titles.push_back(button->title());
    return titles;
  }

  // The order of these members matters: the model takes the pasteboard in its constructor, and the
  // view, declared after the model, is destroyed before it.
  ScriptedPasteboard pasteboard;
  FirstUseStyleModel model{pasteboard};
  std::unique_ptr<FirstUseStyleView> view;
  std::vector<FirstUseOutcome> outcomes;
};

TEST_F(FirstUseStyleViewTest, AskStage) {
  // The view is never shown here, so isVisible() would be false for every child. isVisibleTo(view)
  // tells whether the child would appear if the view were shown.
  EXPECT_TRUE(view->askContent()->isVisibleTo(view.get()));
  EXPECT_FALSE(view->readContent()->isVisibleTo(view.get()));
  EXPECT_EQ(view->askContent()->header()->title(), "How do you write in Slack?");
  EXPECT_EQ(view->askContent()->header()->subtitle(), "Paste one of yours, or pick a style.");
  EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Professional", "Friendly", "Brief"}));
  EXPECT_FALSE(view->askContent()->message()->isVisibleTo(view.get()));
  EXPECT_EQ(view->cardRect(), QRectF(30, 0, 500, 268));
  // The content sits inside the card: 30 + 28 gives x 58, 500 - 2 * 28 gives the width 444, and
  // the top at 42 is 10 below the notch band. It ends at y 250, 18 above the card's bottom.
  EXPECT_EQ(view->askContent()->geometry(), QRect(58, 42, 444, 208));
  shoot("ask");

  // The presets and Skip answer through the model.
  view->askContent()->buttons()[2]->click();
  // The onFinish set in SetUp only records and does not close the card, so a second answer can
  // follow the first and both land in outcomes, in click order.
  view->askContent()->skip()->click();
  EXPECT_EQ(outcomes, (std::vector<FirstUseOutcome>{
                          FirstUseOutcome::ofPreset(OnboardingStylePreset::briefMate),
                          FirstUseOutcome::ofSkip()}));
}

TEST_F(FirstUseStyleViewTest, ReadStageWithChips) {
  // The click on the paste area makes the model read this text from the scripted pasteboard, so it
  // has to be set before the click.
  pasteboard.current = "Hey Sam\nAre we still on for Friday? 🎉\nCheers,\nJo";
  view->askContent()->pasteArea()->click();
  ASSERT_EQ(model.stage.get(), FirstUseStyleModel::Stage::read);
  EXPECT_TRUE(view->readContent()->isVisibleTo(view.get()));
  EXPECT_FALSE(view->askContent()->isVisibleTo(view.get()));
  EXPECT_EQ(view->readContent()->header()->title(), "Got it. You write like this:");
  EXPECT_EQ(view->readContent()->header()->subtitle(), "From 1 message");
  std::vector<std::string> chips;
  for (auto* label : view->readContent()->chips())
    chips.push_back(label->text().toStdString());
  // The labels are compared with the model's own chips, not with fixed texts. A change in what the
  // model reads out of a message therefore leaves this test alone as long as at least three chips
  // come out.
  EXPECT_EQ(chips, model.chips.get());
  EXPECT_GE(chips.size(), 3u);
  shoot("read");

  // "Add another" shows the ask stage with "Back" in place of the presets.
  view->readContent()->addAnother()->click();
  EXPECT_EQ(view->askContent()->header()->subtitle(), "Paste another one. The first is kept.");
  EXPECT_EQ(buttonTitles(), std::vector<std::string>{"Back"});
  // "Back" is now the only button, hence index 0. It returns to the read stage with the first
  // message kept and nothing new pasted.
  view->askContent()->buttons()[0]->click();
  EXPECT_EQ(model.stage.get(), FirstUseStyleModel::Stage::read);
  view->readContent()->start()->click();
  // Pasting, "Add another" and "Back" report no outcome; only the start button does. The assertion
  // also guards the index on the next line.
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, FirstUseOutcome::Case::pasted);
}

TEST_F(FirstUseStyleViewTest, AMessageShown) {
  pasteboard.current = "Too short";
  view->askContent()->pasteArea()->click();
  EXPECT_TRUE(view->askContent()->message()->isVisibleTo(view.get()));
  EXPECT_EQ(view->askContent()->message()->text().toStdString(),
            "That one is a bit short. Paste a whole message.");
  const QImage image = shoot("message");
  // The message line is orange.
  int orange = 0;
  // White text fails the green and blue limits and the black card fails the red one, so only the
  // message can count. Blended edge pixels may fall outside the range, which is why 20 matches are
  // enough.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = QColor::fromRgba(image.pixel(x, y));
      if (c.red() > 200 && c.green() > 100 && c.green() < 180 && c.blue() < 60)
        ++orange;
    }
  EXPECT_GT(orange, 20);
}

TEST_F(FirstUseStyleViewTest, ClosedCardIsClearAndKeysAreRead) {
  model.isOpen.set(false);
  EXPECT_EQ(view->openness(), 0);
  EXPECT_FALSE(view->askContent()->isVisibleTo(view.get()));
  // The picture is taken here and not through shoot(), which expects a black card. The same point
  // that is black on an open card must now be fully transparent.
  const QImage image = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(image.pixel(280, 20)), 0);

  using C = FirstUseStyleController;
  // One key press and what keyDown() must make of it. An empty code means the press gives no key
  // at all, as for Ctrl+A; onlyCommand is true just for Control with no other modifier. The Caps
  // Lock row has the same Qt modifiers as the first row and differs only in the native mask (0x6
  // against 0x4), so keyDown() has to look at the native value too.
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 native;
    std::optional<int> code;
    bool onlyCommand;
  } cases[] = {
      {Qt::Key_V, Qt::ControlModifier, 0x4, C::keyV, true},
      {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, 0x5, C::keyV, false},
      {Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, 0xc, C::keyV, false},
      {Qt::Key_V, Qt::ControlModifier | Qt::MetaModifier, 0x44, C::keyV, false},
      {Qt::Key_V, Qt::ControlModifier, 0x4 | 0x2, C::keyV, false}, // Caps Lock on
      {Qt::Key_V, Qt::NoModifier, 0, C::keyV, false},
      {Qt::Key_Return, Qt::NoModifier, 0, C::keyReturn, false},
      {Qt::Key_Enter, Qt::KeypadModifier, 0, C::keyEnter, false},
      {Qt::Key_Escape, Qt::NoModifier, 0, C::keyEscape, false},
      {Qt::Key_A, Qt::ControlModifier, 0x4, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto key = FirstUseStyleWindow::keyDown(c.key, c.modifiers, c.native);
    // Both sides must agree on whether there is a key before either is read; the Ctrl+A row passes
    // here and skips the checks below.
    ASSERT_EQ(key.has_value(), c.code.has_value()) << c.key;
    if (key) {
      EXPECT_EQ(key->keyCode, *c.code);
      EXPECT_EQ(key->onlyCommand, c.onlyCommand) << c.key << " " << c.native;
    }
  }
}

} // namespace
} // namespace orv::first_use_view_test
