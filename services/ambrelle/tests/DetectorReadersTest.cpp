// The detector service's readers of the focused field, a browser's host and a coding window's
// words, on scripted accessibility.
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "services/ambrelle/CodingIdentifierHarvester.h"
#include "services/ambrelle/FocusedFieldReader.h"
#include "services/ambrelle/GoogleAmbrelle.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using FocusedFieldReader::Snapshot;
using FocusedFieldReader::Status;
using Field = ScriptedAccessibility::Field;
constexpr int kEditor = 5151;

std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i)
    out += piece;
  return out;
}

Field editorField(std::string text) {
  Field field;
  field.text = std::move(text);
  field.processIdentifier = kEditor;
  return field;
}

TEST(FocusedFieldReaderTest, ReadsOnlyAReadableFieldOfTheProcessAskedAbout) {
  const std::string emoji = "\U0001F600";
  struct Case {
    const char* name;
    Field field;
    Snapshot expected;
  } cases[] = {
      {"a field with a caret",
       [] {
         auto f = editorField("hello");
         f.caret = 2;
         return f;
       }(),
       {Status::read, "hello", 2, 0}},
      {"an emoji before the caret counts two units",
       [&] {
         auto f = editorField(emoji + "ab");
         f.caret = 2;
         return f;
       }(),
       {Status::read, emoji + "ab", 3, 0}},
      {"a selection over an emoji",
       [&] {
         auto f = editorField("a" + emoji + "b");
         f.selection = Accessibility::Selection{1, 2};
         return f;
       }(),
       {Status::read, "a" + emoji + "b", 1, 3}},
      {"a negative range is 0",
       [] {
         auto f = editorField("hello");
         f.selection = Accessibility::Selection{-4, -1};
         return f;
       }(),
       {Status::read, "hello", 0, 0}},
      {"no range",
       [] {
         auto f = editorField("hello");
         f.noSelection = true;
         return f;
       }(),
       {Status::read, "hello", 0, 0}},
      {"an empty field", editorField(""), {Status::read, "", 0, 0}},
      {"a password field",
       [] {
         auto f = editorField("secret");
         f.password = true;
         return f;
       }(),
       Snapshot::secure()},
      {"a field of another process",
       [] {
         auto f = editorField("hello");
         f.processIdentifier = kEditor + 1;
         return f;
       }(),
       Snapshot::unreadable()},
      {"20,000 characters",
       editorField(std::string(20000, 'a')),
       {Status::read, std::string(20000, 'a'), 0, 0}},
      {"20,001 characters", editorField(std::string(20001, 'a')), Snapshot::unreadable()},
      {"20,000 emoji",
       editorField(repeated(emoji, 20000)),
       {Status::read, repeated(emoji, 20000), 0, 0}},
      {"20,000 characters of two code points each",
       editorField(repeated("e\u0301", 20000)),
       {Status::read, repeated("e\u0301", 20000), 0, 0}},
  };
  for (const auto& c : cases) {
    ScriptedAccessibility accessibility;
    accessibility.addField(c.field);
    EXPECT_EQ(FocusedFieldReader::read(accessibility, kEditor), c.expected) << c.name;
  }
  ScriptedAccessibility none;
  EXPECT_EQ(FocusedFieldReader::read(none, kEditor), Snapshot::unreadable());
}

TEST(FocusedFieldReaderTest, RawStatusValues) {
  EXPECT_EQ(FocusedFieldReader::statusFromRaw(0), Status::unreadable);
  EXPECT_EQ(FocusedFieldReader::statusFromRaw(1), Status::read);
  EXPECT_EQ(FocusedFieldReader::statusFromRaw(2), Status::secure);
  EXPECT_EQ(FocusedFieldReader::statusFromRaw(3), std::nullopt);
  EXPECT_EQ(FocusedFieldReader::statusFromRaw(-1), std::nullopt);
}

class CodingHarvestTest : public ::testing::Test {
protected:
  void window(const std::string& title) {
    const int id = accessibility.addNode({AccessibilityRole::frame, title, {}, {}});
    accessibility.setFocusedWindow(kEditor, id);
  }
  std::vector<std::string> harvest() {
    return CodingIdentifierHarvester::harvest(accessibility, kEditor);
  }
  std::string readText(Field field) {
    const int id = accessibility.addField(std::move(field));
    accessibility.focus(id);
    auto element = CodingIdentifierHarvester::focusedElement(accessibility, kEditor);
    return element ? CodingIdentifierHarvester::readText(accessibility, *element) : "(none)";
  }
  ScriptedAccessibility accessibility;
};

TEST_F(CodingHarvestTest, TheTitleAndTheFieldOfTheProcessGiveTheWords) {
  window("server.py \u2014 MyProject");
  accessibility.addField(editorField("let userId = fetchUser(userId)"));
  EXPECT_EQ(harvest(), (std::vector<std::string>{"userId", "fetchUser", "MyProject", "server.py"}));
  // Every request of the harvest is bounded at 0.3 s, and so, from now on, is the field read.
  FocusedFieldReader::read(accessibility, kEditor);
  const std::vector<std::chrono::milliseconds> bounds(2, std::chrono::milliseconds(300));
  EXPECT_EQ(accessibility.requestTimeouts(), bounds);
}

TEST_F(CodingHarvestTest, APasswordFieldOrAnotherProcessesFocusLeavesTheTitleAlone) {
  window("server.py \u2014 MyProject");
  const int password = accessibility.addField([] {
    auto f = editorField("hiddenValue");
    f.password = true;
    return f;
  }());
  EXPECT_EQ(harvest(), (std::vector<std::string>{"MyProject", "server.py"}));
  accessibility.removeField(password);
  accessibility.addField([] {
    auto f = editorField("otherWord");
    f.processIdentifier = kEditor + 1;
    return f;
  }());
  EXPECT_EQ(harvest(), (std::vector<std::string>{"MyProject", "server.py"}));
  // An untitled window adds nothing; a field of 12,000 characters pushes the title out.
  window("");
  accessibility.addField(editorField("fetchUser"));
  EXPECT_EQ(harvest(), std::vector<std::string>{"fetchUser"});
  window("server.py \u2014 MyProject");
  accessibility.addField(editorField(std::string(12000, 'a')));
  EXPECT_EQ(harvest(), std::vector<std::string>{});
}

TEST_F(CodingHarvestTest, TheEndOfTheFieldIsRead) {
  const std::string emoji = "\U0001F600";
  struct Case {
    const char* name;
    Field field;
    std::string expected;
    int reads; // focus, process, count, range and value reads
  } cases[] = {
      {"30,000 units by range: the last 12,000",
       editorField(std::string(18000, 'a') + std::string(12000, 'b')), std::string(12000, 'b'), 4},
      {"units counted, never a code point cut", editorField(repeated(emoji, 6001)),
       repeated(emoji, 6000), 4},
      {"60,000 units, no range: nothing and no value read",
       [] {
         auto f = editorField(std::string(60000, 'a'));
         f.rangeReadFails = true;
         return f;
       }(),
       "", 4},
      {"no count, 60,000 units: nothing",
       [] {
         auto f = editorField(std::string(60000, 'a'));
         f.noCharacterCount = true;
         return f;
       }(),
       "", 4},
      {"no count, 20,000 units: the last 12,000 characters",
       [] {
         auto f = editorField(std::string(8000, 'a') + std::string(12000, 'b'));
         f.noCharacterCount = true;
         return f;
       }(),
       std::string(12000, 'b'), 4},
      {"an empty field reads its value", editorField(""), "", 4},
  };
  for (const auto& c : cases) {
    ScriptedAccessibility fresh;
    const int id = fresh.addField(c.field);
    fresh.focus(id);
    auto element = CodingIdentifierHarvester::focusedElement(fresh, kEditor);
    ASSERT_TRUE(element) << c.name;
    EXPECT_EQ(CodingIdentifierHarvester::readText(fresh, *element), c.expected) << c.name;
    EXPECT_EQ(fresh.readCount(), c.reads) << c.name;
  }
}

TEST(DetectorReadersOffTest, WithoutTrustEveryReaderAnswersEmptyWithoutAsking) {
  ScriptedAccessibility accessibility;
  ManualClock clock;
  const int window = accessibility.addNode({AccessibilityRole::frame, "Gmail", {}, {}});
  accessibility.setFocusedWindow(kEditor, window);
  accessibility.addField(editorField("fetchUser"));
  GoogleAmbrelle detector(accessibility, clock);
  EXPECT_EQ(detector.browserHost(kEditor), "mail.google.com");
  const int before = accessibility.readCount();

  accessibility.setTrusted(false);
  EXPECT_EQ(detector.browserHost(kEditor), std::nullopt);
  EXPECT_EQ(FocusedFieldReader::read(accessibility, kEditor), Snapshot::unreadable());
  EXPECT_EQ(CodingIdentifierHarvester::harvest(accessibility, kEditor), std::vector<std::string>{});
  EXPECT_EQ(accessibility.readCount(), before);
  EXPECT_EQ(GoogleAmbrelle::hostFromTitle("Weekly sync | Notion"), "notion.so");
}

} // namespace
} // namespace orv
