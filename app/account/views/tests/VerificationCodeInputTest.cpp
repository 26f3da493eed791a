/*
 * Tests a six-box code entry from the side of its owner. The harness holds the digits and the
 * focused box, and the input reads and writes them through pairs of callbacks, so each test
 * compares the owner's state with what the boxes show. Digits are written during the key event,
 * while focus moves are queued on the manual clock and need settle() to take effect. When the
 * owner changes its state itself, it has to call refresh() for the boxes to follow.
 */
#include "app/account/views/VerificationCodeInput.h"
#include "app/account/views/ClickableDigitTextField.h"
#include "app/account/views/DigitFieldContainer.h"
#include "app/account/views/SingleDigitField.h"
#include "app/account/views/tests/AccountViewsTestApp.h"
#include "base/ManualClock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// One user action; box is the field it is aimed at and text is used only by type and paste.
struct Step {
  enum Kind { type, paste, backspace, click, focusNone } kind;
  int box = 0;
  QString text;
};

// Start state, actions and expected end state. An empty optional means that no box is focused.
struct Scenario {
  const char* name;
  std::vector<QString> start;
  std::optional<int> focus;
  std::vector<Step> steps;
  std::vector<QString> digits;
  std::optional<int> focused;
};

// A dot stands for an empty box, so "..7..." has a 7 in box 2. The argument must have at least six
// characters, since six are read without looking at its length.
std::vector<QString> code(const char* six) {
  std::vector<QString> out;
  for (int i = 0; i < 6; ++i)
    out.push_back(six[i] == '.' ? QString() : QString(QChar(six[i])));
  return out;
}

// Plays the owner. The callbacks capture this, so a harness must stay where it was built.
class CodeInputHarness {
public:
  CodeInputHarness(std::vector<QString> start, std::optional<int> focus)
      : digits(std::move(start)), focused(focus),
        input({[this] { return digits; }, [this](auto v) { digits = v; }},
              {[this] { return focused; }, [this](auto v) { focused = v; }}, clock) {
    input.show();
    settle();
  }
  ClickableDigitTextField* field(int i) { return input.box(i)->textField(); }
  // Queued callbacks go first, because they may change the focus and so leave events for Qt to
  // deliver.
  void settle() {
    clock.runPending();
    QApplication::processEvents();
  }
  void run(const Step& s) {
    ClickableDigitTextField* f = field(s.box);
    switch (s.kind) {
    case Step::type:
      // Puts the caret at the end with nothing selected, so that a new character follows the digit
      // already there and does not replace it.
      f->end(false);
      // Key events carrying the text, so that digits of any script arrive as typed.
      for (QChar c : s.text)
        QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), Qt::NoModifier);
      break;
    case Step::paste:
      QGuiApplication::clipboard()->setText(s.text);
      f->end(false);
      f->paste();
      break;
    case Step::backspace:
      QTest::keyClick(f, Qt::Key_Backspace);
      break;
    case Step::click:
      QTest::mouseClick(f, Qt::LeftButton);
      break;
    // The owner drops the focus itself; the box number plays no part.
    case Step::focusNone:
      focused = std::nullopt;
      input.refresh();
      break;
    }
    settle();
  }

  // The input comes last because its callbacks use the members above it, which must exist before
  // it and outlive it.
  ManualClock clock;
  std::vector<QString> digits;
  std::optional<int> focused;
  VerificationCodeInput input;
};

} // namespace

TEST(VerificationCodeInput, KeysAndPastesMoveDigitsAndFocusAsTheOwnerExpects) {
  test::accountViewsApp();
  using S = Step;
  // A digit typed behind another goes on to the next box: 5 after the 3 in box 0 gives "35" and
  // focus on box 2. Pasting keeps only digits and stops at the last box, so "987654321" in box 4
  // leaves 98. Filling box 5 releases the focus. Backspace in an empty box only steps back; a
  // second one clears. Digits of other scripts are stored as ASCII, while fractions and
  // superscripts do not count as digits.
  std::vector<Scenario> rows = {
      {"digit into empty box 2", code("......"), 2, {{S::type, 2, "7"}}, code("..7..."), 3},
      {"digit into box 5", code("......"), 5, {{S::type, 5, "4"}}, code(".....4"), std::nullopt},
      {"letter into an empty box", code("......"), 1, {{S::type, 1, "x"}}, code("......"), 1},
      {"letter after a digit", code(".3...."), 1, {{S::type, 1, "x"}}, code(".3...."), 2},
      {"second digit after a digit", code("3....."), 0, {{S::type, 0, "5"}}, code("35...."), 2},
      {"second digit in box 5",
       code(".....3"),
       5,
       {{S::type, 5, "5"}},
       code(".....3"),
       std::nullopt},
      {"paste with separators",
       code("......"),
       0,
       {{S::paste, 0, "12 3-45 6"}},
       code("123456"),
       std::nullopt},
      {"paste past the end",
       code("......"),
       4,
       {{S::paste, 4, "987654321"}},
       code("....98"),
       std::nullopt},
      {"paste two digits into box 1", code("......"), 1, {{S::paste, 1, "12"}}, code(".12..."), 3},
      {"backspace in a filled box", code("..4..."), 2, {{S::backspace, 2}}, code("......"), 2},
      {"backspace in empty box 3 then again",
       code("..4..."),
       3,
       {{S::backspace, 3}, {S::backspace, 2}},
       code("......"),
       2},
      {"one backspace in empty box 3 keeps box 2",
       code("..4..."),
       3,
       {{S::backspace, 3}},
       code("..4..."),
       2},
      {"backspace in empty box 0", code("......"), 0, {{S::backspace, 0}}, code("......"), 0},
      {"click box 4", code("......"), 1, {{S::click, 4}}, code("......"), 4},
      {"Arabic-Indic digit becomes ASCII",
       code("......"),
       0,
       {{S::type, 0, QString(QChar(0x0663))}},
       code("3....."),
       1},
      {"a fraction is dropped",
       code("......"),
       0,
       {{S::type, 0, QString(QChar(0x00BD))}},
       code("......"),
       0},
      {"a superscript two is dropped",
       code("......"),
       0,
       {{S::type, 0, QString(QChar(0x00B2))}},
       code("......"),
       0},
  };
  // Each row gets its own harness, so no digit, focus or queued callback carries over.
  for (const auto& row : rows) {
    CodeInputHarness h(row.start, row.focus);
    for (const auto& s : row.steps)
      h.run(s);
    EXPECT_EQ(h.digits, row.digits) << row.name;
    EXPECT_EQ(h.focused, row.focused) << row.name;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(h.field(i)->text(), h.digits[size_t(i)]) << row.name << " box " << i;
  }
}

TEST(VerificationCodeInput, FocusFollowsTheOwnerButIsNeverTakenAway) {
  test::accountViewsApp();
  QWidget window;
  // Declared after the window on purpose: the input is a member and not on the heap, so it must be
  // destroyed, and leave its parent, before the window deletes its children.
  CodeInputHarness h(code("......"), 0);
  h.input.setParent(&window);
  window.show();
  // A field can report focus only in the active window.
  QApplication::setActiveWindow(&window);
  h.settle();
  EXPECT_TRUE(h.field(0)->hasFocus());
  h.focused = 3;
  h.input.refresh();
  h.settle();
  EXPECT_TRUE(h.field(3)->hasFocus());
  h.run({Step::focusNone});
  EXPECT_TRUE(h.field(3)->hasFocus()); // none from outside leaves the caret where it is

  // The owner clearing every entry clears every box on the next update.
  h.digits = code("123456");
  h.input.refresh();
  EXPECT_EQ(h.field(2)->text(), "3");
  h.digits = code("......");
  h.input.refresh();
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(h.field(i)->text().isEmpty());
}

TEST(VerificationCodeInput, CallbacksWaitForTheNextTurnOfTheMainExecutor) {
  test::accountViewsApp();
  CodeInputHarness h(code("......"), 0);
  // No settle() follows, so this shows the state between the key event and the queued callback.
  QTest::keyClicks(h.field(0), "1");
  EXPECT_EQ(h.digits[0], "1"); // the entry is written at once
  EXPECT_EQ(h.focused, 0);     // the move waits for the queued callback
  h.settle();
  EXPECT_EQ(h.focused, 1);
}

// Each role gets a different colour, so a mix-up would show: Mid is the border, Base the fill and
// Text the digit, which has to reach the field inside the box.
TEST(DigitFieldContainer, ColoursFollowThePaletteRoles) {
  test::accountViewsApp();
  DigitFieldContainer box;
  EXPECT_EQ(box.size(), QSize(48, 56));
  // Centred: (48 - 40) / 2 is 4 and (56 - 32) / 2 is 12.
  EXPECT_EQ(box.textField()->geometry(), QRect(4, 12, 40, 32));
  QPalette dark = box.palette();
  dark.setColor(QPalette::Mid, Qt::darkGray);
  dark.setColor(QPalette::Base, Qt::black);
  dark.setColor(QPalette::Text, Qt::white);
  box.setPalette(dark);
  EXPECT_EQ(box.borderColor(), QColor(Qt::darkGray));
  EXPECT_EQ(box.fillColor(), QColor(Qt::black));
  EXPECT_EQ(box.textField()->palette().color(QPalette::Text), QColor(Qt::white));
}
