#include "app/shell/views/HeldSignInQuitQuestion.h"

#include "app/design/views/DesignAlert.h"
#include "app/testkit/XvfbSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

// "Quit Anyway" quits while the answer's context object lives; "Cancel" never does, and an
// answer that comes after its context went (the application's teardown) reaches nothing.
TEST(HeldSignInQuitQuestionTest, QuitAnywayQuitsOnlyWhileTheContextLives) {
  testing::XvfbSession::ensure();
  QWidget window;
  HeldSignInQuitQuestion question;
  struct QuitCase {
    const char* button;
    bool contextGone;
    int quits;
  };
  for (const QuitCase& c : {QuitCase{HeldSignInQuitQuestion::quitButton, false, 1},
                            QuitCase{"Cancel", false, 0},
                            QuitCase{HeldSignInQuitQuestion::quitButton, true, 0}}) {
    SCOPED_TRACE(std::string(c.button) + (c.contextGone ? ", context gone" : ""));
    auto context = std::make_unique<QObject>();
    int quits = 0;
    question.ask(&window, context.get(), [&quits] { ++quits; });
    auto* alert = window.findChild<DesignAlert*>();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(question.isOpen());
    if (c.contextGone)
      context.reset();
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : alert->buttons())
      if (button->text() == c.button)
        pressed = button;
    ASSERT_TRUE(pressed);
    pressed->click();
    EXPECT_EQ(quits, c.quits);
    // The closed alert goes, and the next question is asked anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(question.isOpen());
  }
}

} // namespace
} // namespace orv
