// The undo keys typed into this application's windows: which presses reach the take and are
// consumed.
#include "app/dictation/panel/views/LocalUndoKeyFilter.h"
#include "app/testkit/XvfbSession.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <gtest/gtest.h>

namespace orv {
namespace {

// Qt's Alt modifier comes back as the option flag and Control as control; a key outside the set,
// such as V, gives an empty result whatever its modifiers.
TEST(LocalUndoKeyFilter, OnlyZTAndEscapeWithTheirModifiersAreUndoKeys) {
  const auto z = LocalUndoKeyFilter::undoKey(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->keyCode, KeyCode::z);
  EXPECT_EQ(z->flags, ModifierFlag::control | ModifierFlag::option);
  const auto escape = LocalUndoKeyFilter::undoKey(Qt::Key_Escape, Qt::NoModifier);
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->flags, 0u);
  EXPECT_EQ(LocalUndoKeyFilter::undoKey(Qt::Key_T, Qt::ShiftModifier)->flags, ModifierFlag::shift);
  EXPECT_FALSE(LocalUndoKeyFilter::undoKey(Qt::Key_V, Qt::ControlModifier));
}

TEST(LocalUndoKeyFilter, AConsumedPressNeverReachesTheWidget) {
  QApplication& app = testing::XvfbSession::ensure();
  std::vector<uint16_t> seen;
  // The callback's result decides consumption: Z is recorded and swallowed, while T is recorded
  // and still goes on to the field.
  LocalUndoKeyFilter filter([&](const KeyEvent& e) {
    seen.push_back(e.keyCode);
    return e.keyCode == KeyCode::z;
  });
  app.installEventFilter(&filter);
  QLineEdit field;
  field.show();
  field.activateWindow();
  field.setFocus();
  // The window passes key events on to its focused widget, so without focus no letter would reach
  // the field.
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return field.hasFocus(); }));
  auto press = [&](int key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Sent to the window rather than the field, each press passes the application's filter again
    // on its way to the widget, which would expose double reporting.
    QCoreApplication::sendEvent(field.windowHandle(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field.windowHandle(), &up);
  };
  press(Qt::Key_Z, "z");
  press(Qt::Key_T, "t");
  press(Qt::Key_A, "a");
  EXPECT_EQ(seen, (std::vector<uint16_t>{KeyCode::z, KeyCode::t})); // once each, at the window
  // Z was consumed; A is typed without ever reaching the callback.
  EXPECT_EQ(field.text(), "ta");
  app.removeEventFilter(&filter);
}

} // namespace
} // namespace orv
